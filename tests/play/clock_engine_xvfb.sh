#!/usr/bin/env bash
# Zorvak on a clock of 0.3 minute and 1 second a move, under a window
# manager, with the depth setting at its top (15): the parent process plays
# red's moves, found by zorvak-engine in a tenth of a second each, Zorvak
# black's in the window.  Zorvak keeps its time (no
# flag falls in twelve moves) and its moves end where its clock's plan says,
# short of the depth setting, as the pane says; the saved PGN carries the
# control.
# Arguments: build dir, source dir.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
. "$2/tests/support/xvfb.bash"
. "$2/tests/support/managed_app.bash"
. "$2/tests/play/clock_support.bash"

ROUNDS=${ROUNDS:-12}  # more by hand: a longer game (one decided sooner fails the run)

# The moves on the board: the window's coordinate lines (the engine's come
# after the trace "exit send move", which has no line end of its own).
board_moves() { grep -oE '^(exit send move)?[A-I][0-9]-[A-I][0-9]$' "$WORK/out.txt" | grep -oE '[A-I][0-9]-[A-I][0-9]'; }
coordinates() { board_moves | wc -l; }
replies() { grep -cE '^(OK moved|Error Move .*)$' "$WORK/out.txt" || true; }

# red_move: zorvak-engine's move in the position on the board, made by the
# parent's command; false when it is refused or none comes.
red_move() {
    local moves before line
    moves=$(board_moves | tr 'A-I' 'a-i' | tr -d '-' | tr '\n' ' ')
    printf 'position startpos moves %s\ngo movetime 100\n' "$moves" >&"${ENGINE[1]}"
    while read -r -t 10 line <&"${ENGINE[0]}"; do
        [[ $line == bestmove* ]] && break
    done
    [[ $line =~ ^bestmove\ ([a-i])([0-9])([a-i])([0-9]) ]] || return 1
    before=$(replies)
    printf '%s%s-%s%s\n' "${BASH_REMATCH[1]^^}" "${BASH_REMATCH[2]}" "${BASH_REMATCH[3]^^}" \
        "${BASH_REMATCH[4]}" >&7
    for _ in $(seq 100); do [ "$(replies)" -gt "$before" ] && break; sleep 0.05; done
    tail -5 "$WORK/out.txt" | grep -qxF "OK moved"
}

start_managed_app
coproc ENGINE { cd "$SCRATCH" && exec "$BUILD/zorvak-engine" 2>/dev/null; }
PIDS+=("$ENGINE_PID")
printf 'uci\n' >&"${ENGINE[1]}"
settle
for _ in $(seq 7); do click "$MAIN" $(right_end $(rect_of main.depth)); done
set_time_control 0.3 1 0 "Clocks: 18 s + 1 s"
xdotool key alt+b
settle

for round in $(seq "$ROUNDS"); do
    red_move || fail "no red move taken in round $round"
    want=$((2 * round))
    for _ in $(seq 300); do [ "$(coordinates)" -ge "$want" ] && break; sleep 0.05; done
    [ "$(coordinates)" -ge "$want" ] || fail "Zorvak did not answer in round $round"
done
import -window root "$SCREENS/clock_engine.png"
# The pane says what bounds the last search: its clock, not the depth.
pane_text | grep -qE '^zorvak start thinking for at most [0-9]+\.[0-9] s \([0-9]+:[0-5][0-9] on its clock\)$' ||
    fail "the pane does not say the search's time: $(pane_text)"
s=$(status_text)
[[ $s != *"超時"* ]] || fail "a flag fell: \"$s\""

save_as clock.pgn
grep -qxF '[TimeControl "18+1"]' clock.pgn || fail "clock.pgn holds no TimeControl: $(cat clock.pgn)"
grep -q '超時' clock.pgn && fail "a flag fell: $(cat clock.pgn)"
# Zorvak's notes on its moves: score/depth seconds.  The depth setting (15)
# would take it far longer than its clock allows on every move.
notes=$(grep -oE '\{[-+][0-9.]+/[0-9]+ [0-9.]+' clock.pgn | tr -d '{')
[ "$(wc -l <<<"$notes")" -ge "$ROUNDS" ] || fail "Zorvak's moves are not all noted: $(cat clock.pgn)"
echo "$notes"
while read -r note; do
    depth=${note#*/}; depth=${depth%% *}
    [ "$depth" -lt 15 ] || fail "a move searched to the depth setting: $note"
done <<<"$notes"
exit 0
