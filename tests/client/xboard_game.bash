# Games through the screen link against xboard with maxqi, as a user sets
# them up: a window manager, xboard in its default look (the move arrow
# on), its engine answering at its own speed, zorvak reading the engine's
# replies from the screen with Follow on and clicking its own moves.
# Source it after xvfb.bash and start_display.
#
#   start_wm NAME          openbox or icewm
#   start_xboard ARGS...   XB (its window) and TITLE once maxqi has said its name
#   write_client_sav FOLLOW READ TURNED   the corners of xboard's board (33-pixel squares)
#   setup_by_dialog        the corners found and Follow set in the CLI dialog
#   start_zorvak red|black zorvak at its shallowest search, playing that side
#                          (launch_zorvak, then play_side red|black)
#   wait_plies N           until zorvak's game has N plies or the game is over
#   close_xboard           xboard saves its game on leaving
#   compare_games LEAST    every move of xboard's saved game is zorvak's
export HOME=$SCRATCH  # xboard keeps its settings there, not in the user's

start_wm() {
  run_bg "$1"
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
  # Announced is not yet ready: a window mapped at once may stay unmanaged.
  sleep 1
}

start_xboard() {
  # Without -startupMessage xboard shows a help balloon over the board
  # until the first move.
  # Its settings are saved in the scratch folder, not in the home folder
  # where the next test's xboard would start with this one's size and place.
  run_bg /usr/games/xboard -saveSettingsFile "$SCRATCH/xboardrc" \
    -variant xiangqi -fcp /usr/games/maxqi -fd /usr/share/games/fairymax \
    -depth 3 -size 33 -sgf "$WORK/xboard.pgn" -tc 30 -inc 5 -startupMessage "" "$@" \
    >"$WORK/xboard.out" 2>&1
  XBPID=${PIDS[-1]}
  XB=$(window_matching "[Mm]ax[Qq]i")
  # xboard names its window after the engine once the engine has said its
  # name; before that the title is the engine's file name.
  for _ in $(seq 100); do
    TITLE=$(xdotool getwindowname "$XB")
    [[ $TITLE == *"MaxQi "* ]] && break
    sleep 0.1
  done
  [[ $TITLE == *"MaxQi "* ]] || { snap xboard-no-engine; fail "xboard's window is \"$TITLE\""; }
}

# snap NAME: the screen as it is now, for a person to look at (a game in
# play, its clocks running, never settles for shot).
snap() { import -window root "$SCREENS/$1.png"; }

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

write_client_sav() {
  local cx cy fx fy
  TITLE=$(xdotool getwindowname "$XB")  # as it is now: xboard retitles it
  read -r cx cy < <(absolute "$XB")
  read -r fx fy < <(absolute "$(frame_of "$XB")")
  # With 33-pixel pieces the centres of the corner points lie at (17, 91)
  # and (257, 361) of xboard's window; the settings keep frame pixels.
  printf '%s\n%d %d %d %d 0\n%d %d %d\n' "$TITLE" $((cx - fx + 17)) $((cy - fy + 91)) \
    $((cx - fx + 257)) $((cy - fy + 361)) "$1" "$2" "$3" >client.sav
}

start_zorvak() {
  launch_zorvak
  play_side "$1"
}

# setup_by_dialog [WINDOW X1 Y1 X2 Y2 READS]: the link set up as a user
# does it, zorvak running: "CLI", the window's line in the window list (its
# board is looked for), "Use found", "Follow".  The corners found must be
# the window's (X1, Y1) and (X2, Y2) within 2 pixels, xboard's (17, 91) and
# (257, 361) unless told; READS (1 unless told) is the side read.
setup_by_dialog() {
  local win=${1:-$XB} x1=${2:-17} y1=${3:-91} x2=${4:-257} y2=${5:-361} reads=${6:-1}
  local cx cy fx fy lx ly line corners
  click_button 14  # "CLI"
  # A window mapped a moment ago beside a browser that is still starting
  # may miss its first click under openbox (seen about once in ten when
  # several displays share the machine; zorvak sat idle, the click never
  # came): nothing said within 5 s, the button is clicked once more.
  for _ in $(seq 50); do grep -q 'exit test' "$WORK/out.txt" && break; sleep 0.1; done
  grep -q 'exit test' "$WORK/out.txt" || click_button 14
  wait_output "exit test"
  DIALOG=$(find_window "client board setup")
  read -r lx ly _ < <(rect_of client.window_list)
  # looked: how many windows were looked for a board in so far.
  looked() { grep -c '^board \(not \)\?found' out.txt || true; }
  for line in 1 2 3 4 5 6; do  # the lines are 18 pixels apart
    local before
    before=$(looked)
    click "$DIALOG" $((lx + 60)) $((ly + 8 + 18 * (line - 1)))
    for _ in $(seq 50); do [ "$(looked)" -gt "$before" ] && break; sleep 0.1; done
    [ "$(head -1 client.sav 2>/dev/null)" = "$(xdotool getwindowname "$win")" ] && break
  done
  grep '^board \(not \)\?found' out.txt | tail -1 | grep -q '^board found' ||
    { shot dialog-not-found; fail "the board was not found"; }
  click_widget "$DIALOG" client.use_found
  click_widget "$DIALOG" client.follow
  settle
  shot dialog-found
  read -r cx cy < <(absolute "$win")
  read -r fx fy < <(absolute "$(frame_of "$win")")
  corners=$(sed -n 2p client.sav)
  python3 - "$corners" $((cx - fx + x1)) $((cy - fy + y1)) $((cx - fx + x2)) $((cy - fy + y2)) <<'PY' ||
import sys
got = [int(v) for v in sys.argv[1].split()[:4]]
want = [int(v) for v in sys.argv[2:6]]
# Either pair of opposite corners will do.
alt = [want[2], want[3], want[0], want[1]]
sys.exit(0 if any(all(abs(g - w) <= 2 for g, w in zip(got, c)) for c in (want, alt)) else 1)
PY
    fail "the corners found ($corners) are not the board's"
  [ "$(sed -n 3p client.sav)" = "1 $reads 0" ] || fail "Follow did not go into client.sav: $(cat client.sav)"
}

launch_zorvak() {
  xdotool mousemove 1200 880
  run_bg "$BUILD/zorvak" >"$WORK/out.txt" 2>"$WORK/err.txt"
  ZPID=${PIDS[-1]}
  MAIN=$(find_window Tavrin)
  xdotool windowmove "$MAIN" 0 400
  settle
}

# play_side red|black: zorvak's shallowest search, playing that side.
play_side() {
  # The shallowest search (depth 5, the counter's least) and no time limit.
  # shellcheck disable=SC2046
  for _ in 1 2 3 4; do click "$MAIN" $(left_end $(rect_of main.depth)); settle; done
  # shellcheck disable=SC2046
  for _ in 1 2 3 4; do click "$MAIN" $(left_end $(rect_of main.time)); settle; done
  xdotool windowfocus --sync "$MAIN"
  if [ "$1" = red ]; then xdotool key alt+r; else xdotool key alt+b; fi
}

# The moves of zorvak's game, as its standard output writes them.
plies() { { grep -oE '[A-I][0-9]-[A-I][0-9]' "$WORK/out.txt" || true; } | wc -l; }
game_over() { grep -qE '^\[Result "(1-0|0-1|1/2-1/2)"\]' "$WORK/xboard.pgn" 2>/dev/null; }

# wait_plies N [SECONDS]: until zorvak's game has N plies or xboard has
# ended the game (game_over); fails when zorvak reports a miss or nothing moves for
# SECONDS (20 unless told).
wait_plies() {
  local last=-1 since=$SECONDS
  while [ "$(plies)" -lt "$1" ]; do
    game_over && return 0
    kill -0 "$ZPID" 2>/dev/null || fail "zorvak ended"
    if grep -E 'not played|following stopped|nothing is clicked' "$WORK/err.txt"; then
      snap miss
      fail "zorvak reported a miss at $(plies) plies"
    fi
    if [ "$(plies)" != "$last" ]; then last=$(plies) since=$SECONDS; fi
    if [ $((SECONDS - since)) -ge "${2:-20}" ]; then
      stalled
      return 0
    fi
    sleep 0.1
  done
}

# stalled: nothing moved for long: fails unless the game is over.
stalled() {
  snap xboard-stalled
  # A game xboard ended may wait for its saving until xboard leaves.
  close_xboard
  game_over && return 0
  fail "the game stopped at $(plies) plies: $(tail -c 300 "$WORK/xboard.pgn")"
}

close_xboard() {
  # Zorvak writes the line of its last move after the click that ended the
  # game; xboard may have saved the game before.
  game_over && sleep 1 && return 0
  xdotool windowactivate --sync "$XB" 2>/dev/null || true
  # xboard is gone before the keys are all sent, which xdotool reports.
  xdotool key --window "$XB" ctrl+q 2>/dev/null || true
  for _ in $(seq 100); do [ -s "$WORK/xboard.pgn" ] && break; sleep 0.1; done
  [ -s "$WORK/xboard.pgn" ] || fail "xboard saved no game"
}

# compare_games LEAST [MOVES]: xboard's saved game is the one zorvak
# played move for move (same_game.py); MOVES, in coordinate form separated
# by commas, came before zorvak took the game over.
compare_games() {
  python3 "$(dirname "${BASH_SOURCE[0]}")/same_game.py" "$WORK/xboard.pgn" "$WORK/out.txt" \
    "$1" "${2:-}" || fail "xboard's game is not zorvak's"
}
