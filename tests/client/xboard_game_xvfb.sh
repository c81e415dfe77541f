#!/usr/bin/env bash
# A whole game through the screen link, as a user sets it up: xboard under
# a window manager (openbox), its engine maxqi playing black; zorvak plays
# red, clicking its moves on xboard's board and reading maxqi's replies from
# the screen ("Follow" on in client.sav), with no input once it plays.
# Between moves xboard is moved, covered and minimised; after 20 moves of
# red it is closed, and its saved game must be zorvak's move for move; the
# moves zorvak can no longer play are reported and nothing crashes.
# Arguments: build directory, source directory.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
source "$2/tests/support/xvfb.bash"
start_display 1280x900
export HOME=$SCRATCH  # xboard keeps its settings there, not in the user's
MOVES=20

# maxqi answers at once, so zorvak's next click would follow within a
# moment: a window moved or covered then lands in the middle of a click,
# which no program can take back.  Its replies pass a gate instead: reply
# n waits for the file go.n, and "asked" holds the number of the last reply
# waiting.  While one waits, xboard has taken red's move and zorvak waits
# for black's: the time to disturb xboard.
GATE=$SCRATCH/gate
mkdir -p "$GATE"
cat >"$SCRATCH/gated-maxqi" <<EOF
#!/usr/bin/env bash
n=0
/usr/games/maxqi "\$@" | while IFS= read -r line; do
  if [[ \$line == move* ]]; then
    n=\$((n + 1))
    echo "\$n" >"$GATE/asked.part" && mv "$GATE/asked.part" "$GATE/asked"
    # Bounded, and over once the test has ended and its scratch is gone.
    for _ in \$(seq 1200); do
      [ -e "$GATE/go.\$n" ] || [ ! -d "$GATE" ] && break
      sleep 0.05
    done
  fi
  printf '%s\n' "\$line"
done
EOF
chmod +x "$SCRATCH/gated-maxqi"

run_bg openbox
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
# Announced is not yet ready: a window mapped at once may stay unmanaged.
sleep 1
# Without -startupMessage xboard shows a help balloon over the board until
# the first move, which no move explains.
run_bg /usr/games/xboard -variant xiangqi -fcp "$SCRATCH/gated-maxqi" -fd /usr/share/games/fairymax \
  -depth 3 -size 33 -sgf "$WORK/xboard.pgn" -tc 30 -inc 5 -startupMessage "" \
  >"$WORK/xboard.out" 2>&1
XB=$(find_window "xboard: .*")
# xboard names its window after the engine once the engine has said its
# name; before that the title is the engine's file name.
for _ in $(seq 100); do
  TITLE=$(xdotool getwindowname "$XB")
  [[ $TITLE == "xboard: MaxQi "* ]] && break
  sleep 0.1
done
[[ $TITLE == "xboard: MaxQi "* ]] || { shot xboard-no-engine; fail "xboard's window is \"$TITLE\""; }

# Screen position of the top-left corner of a window ("X Y").
absolute() { xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'; }
# The window manager's frame round a window: its ancestor below the root.
frame_of() {
  local w=$1 parent
  while :; do
    parent=$(xwininfo -tree -id "$w" | awk '/Parent window id/{print $4}')
    [ "$parent" = "$(xwininfo -root | awk '/Window id/{print $4}')" ] && break
    w=$parent
  done
  echo "$w"
}
read -r CX CY < <(absolute "$XB")
read -r FX FY < <(absolute "$(frame_of "$XB")")
xdotool mousemove 1200 880
# With 33-pixel pieces the centres of a9 and i0 lie at (17, 91) and
# (257, 361) of xboard's window; the settings keep them in frame pixels.
printf '%s\n%d %d %d %d 0\n1 1 0\n' "$TITLE" $((CX - FX + 17)) $((CY - FY + 91)) \
  $((CX - FX + 257)) $((CY - FY + 361)) >client.sav
shot xboard-start

run_bg "$BUILD/zorvak" >"$WORK/out.txt" 2>"$WORK/err.txt"
ZPID=${PIDS[-1]}
MAIN=$(find_window Tavrin)
xdotool windowmove "$MAIN" 0 400
settle
# The shallowest search (depth 5, the counter's least) and no time limit
# keep the game to a minute or two; more clicks than needed stop there.
# shellcheck disable=SC2046
for _ in 1 2 3 4; do click "$MAIN" $(left_end $(rect_of main.depth)); settle; done
# shellcheck disable=SC2046
for _ in 1 2 3 4; do click "$MAIN" $(left_end $(rect_of main.time)); settle; done
shot xboard-settings
xdotool windowfocus --sync "$MAIN"
xdotool key alt+r  # "&Zorvak/&Red Zorvak"

plies() { grep -oE '[A-I][0-9]-[A-I][0-9]' temp.icc 2>/dev/null | wc -l; }
asked() { cat "$GATE/asked" 2>/dev/null || echo 0; }
# wait_reply N: until maxqi's reply to red's move N waits at the gate, so
# xboard has taken that move; false when the game has ended (xboard then
# saves it at once).
wait_reply() {
  for _ in $(seq 600); do
    [ "$(asked)" -ge "$1" ] && return 0
    [ -s "$WORK/xboard.pgn" ] && return 1
    kill -0 "$ZPID" 2>/dev/null || fail "zorvak ended"
    sleep 0.1
  done
  shot xboard-stalled
  fail "the game stopped at $(plies) plies, waiting for xboard to take red's move $1"
}

# said_hidden: how often zorvak has said it finds xboard's board hidden.
said_hidden() { grep -c 'covered or minimised' err.txt || true; }
# noticed COUNT: until zorvak has said so more than COUNT times.
noticed() {
  for _ in $(seq 100); do
    [ "$(said_hidden)" -gt "$1" ] && return 0
    sleep 0.1
  done
  fail "zorvak did not notice that xboard's board was hidden"
}

for n in $(seq "$MOVES"); do
  wait_reply "$n" || break
  hidden=$(said_hidden)
  # Early enough for a game the check below accepts (20 plies or more).
  case $n in
    3) xdotool windowmove "$XB" 650 80 && shot xboard-moved ;;
    6) run_bg xlogo -geometry 500x600+600+60 && window_matching xlogo >/dev/null &&
         noticed "$hidden" && shot xboard-covered ;;
    9) xdotool windowminimize "$XB" && noticed "$hidden" && shot xboard-minimised ;;
  esac
  touch "$GATE/go.$n"
done
# Red's next move is the last xboard takes: its reply is held.
[ -s "$WORK/xboard.pgn" ] || wait_reply $((MOVES + 1)) || true
shot xboard-after-game
if grep -E 'not played|following stopped|disagree' err.txt; then
  fail "a move of the game went wrong"
fi

# Closing xboard saves its game; zorvak can only report it gone.
xdotool windowactivate --sync "$XB" 2>/dev/null || true
# xboard is gone before the keys are all sent, which xdotool reports.
xdotool key --window "$XB" ctrl+q 2>/dev/null || true
for _ in $(seq 100); do [ -s "$WORK/xboard.pgn" ] && break; sleep 0.1; done
[ -s "$WORK/xboard.pgn" ] || fail "xboard saved no game"
for _ in $(seq 200); do
  grep -qE 'not played: no window|no window titled' err.txt && break
  sleep 0.1
done
grep -qE 'not played: no window|no window titled' err.txt || fail "the missing xboard was not reported"
kill -0 "$ZPID" 2>/dev/null || fail "zorvak ended after xboard was closed"
shot xboard-closed

python3 - "$WORK/xboard.pgn" temp.icc "$MOVES" <<'EOF' || fail "xboard's game is not zorvak's"
import re, sys
pgn, icc, moves = open(sys.argv[1]).read(), open(sys.argv[2]).read(), int(sys.argv[3])
body = re.sub(r"\{[^}]*\}|\[[^\]]*\]", " ", pgn)
sans = [t for t in body.split() if not re.match(r"^(\d+\.+|\*|1-0|0-1|1/2-1/2)$", t)]
ours = re.findall(r"([A-I])([0-9])-([A-I])([0-9])", icc)
# A SAN move names the piece (none: a pawn), maybe its file or rank, and
# the target; xboard counts ranks from 0 at red's side, as we do.  Our
# move matches when the piece standing on its origin square (followed
# on a board of our own) and all the squares the SAN names agree.
kinds = {"R": "R", "N": "N", "H": "N", "B": "B", "E": "B", "A": "A", "K": "K", "C": "C", "P": "P"}
start = ["RNBAKABNR", "", ".C.....C.", "P.P.P.P.P", "", "", "p.p.p.p.p", ".c.....c.", "", "rnbakabnr"]
board = {}
for r, row in enumerate(start):
    for c, p in enumerate(row):
        if p != ".":
            board[(c, r)] = p
n = min(len(sans), len(ours))
decided = re.search(r'\[Result "(1-0|0-1|1/2-1/2)"\]', pgn)
if n < (20 if decided else 2 * moves):
    sys.exit(f"only {len(sans)} moves saved by xboard and {len(ours)} by zorvak")
if abs(len(sans) - len(ours)) > 1:
    sys.exit(f"xboard saved {len(sans)} moves, zorvak {len(ours)}")
for i in range(n):
    fc, fr, tc, tr = ours[i]
    f, t = (ord(fc) - 65, int(fr)), (ord(tc) - 65, int(tr))
    piece = board.pop(f).upper()
    board[t] = piece if i % 2 == 0 else piece.lower()
    m = re.match(r"^([RNBEAKCPH]?)([a-i]?)(\d?)x?([a-i])(\d)[+#]?$", sans[i])
    if not m:
        sys.exit(f"move {i + 1}: cannot read {sans[i]!r}")
    kind, dfile, drank, tfile, trank = m.groups()
    want = [kinds.get(kind or "P"), chr(97 + t[0]), str(t[1])]
    got = [piece, tfile, trank]
    if dfile and dfile != chr(97 + f[0]) or drank and drank != str(f[1]) or want != got:
        sys.exit(f"move {i + 1}: xboard {sans[i]}, zorvak {fc}{fr}-{tc}{tr}")
print(f"{n} moves alike")
EOF
echo "xboard game: $(plies) plies; screens in $BUILD/screens"
