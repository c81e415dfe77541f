#!/usr/bin/env bash
# A timed game against the engine as a person plays it, under a window
# manager: a control of 0.1 minute chosen in Zorvak/Time control, one move
# each, then the person's clock runs out.  The flag ends the game: the
# status line says black won on time, the board takes no further move, and
# the saved PGN and game record carry the result, the reason and the
# control.  Arguments: build dir, source dir.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
. "$2/tests/support/xvfb.bash"
. "$2/tests/support/managed_app.bash"
. "$2/tests/play/clock_support.bash"

moves_played() { grep -cE '[A-I][0-9]-[A-I][0-9]$' "$WORK/out.txt" || true; }

start_managed_app
settle
# 0.1 minute, no increment, no periods.
set_time_control 0.1 0 0 "Clocks: 6 s"

xdotool key alt+b
settle
click_square 2 7 1
click_square 2 4 1
wait_line "H2-E2"
# Zorvak's answer is the second coordinate line.
for _ in $(seq 200); do [ "$(moves_played)" -ge 2 ] && break; sleep 0.1; done
[ "$(moves_played)" -ge 2 ] || fail "Zorvak did not answer H2-E2"
# The clocks tick: a picture as they stand, not a settled one.
import -window root "$SCREENS/clock_running.png"

# Red's six seconds run out while the person waits.
s=""
for _ in $(seq 40); do
    s=$(status_text)
    [[ $s == *"超時"* ]] && break
done
[[ $s == "黑勝 (超時 time)"* ]] || fail "the status line never said black won on time: \"$s\""
shot clock_flag_fallen

# The board takes no move after the flag.
click_square 0 1 1
click_square 2 2 1
settle
[ "$(moves_played)" -eq 2 ] || fail "a move was taken after the flag fell"
pane_text | grep -qF "the game is over" || fail "the refused move was not said: $(pane_text)"

save_as flag.pgn
grep -qxF '[Result "0-1"]' flag.pgn || fail "flag.pgn holds no black win: $(cat flag.pgn)"
grep -qxF '[TimeControl "6"]' flag.pgn || fail "flag.pgn holds no TimeControl: $(cat flag.pgn)"
# The reason closes the last comment (after the engine's note on its move).
grep -qE '[{ ]黑勝 \(超時 time\)\} 0-1$' flag.pgn || fail "flag.pgn does not end with the reason: $(cat flag.pgn)"

save_as flag.icc 8
grep -qxF 'Result 0-1(Forfeit on time)' flag.icc || fail "flag.icc holds: $(cat flag.icc)"
grep -qxF 'TIME 6' flag.icc || fail "flag.icc holds no TIME header: $(cat flag.icc)"
exit 0
