#!/usr/bin/env bash
# "good" when the learning base cannot grow (a file-size limit the size of
# its record file): the window says why the verdict was not stored and goes
# on, and the base is as it was.
# Arguments: build directory, source directory.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
. "$2/tests/support/xvfb.bash"

start_display
printf '[Event "a"]\n1. b0c2 b9c7 1-0\n' >"$WORK/one.pgn"
"$BUILD/zorvak-engine" learn one.pgn --plies 2 >/dev/null 2>&1 || fail "learn failed"
cp open.data before.data
# The limit holds for every file the window writes, so its output goes
# through pipes.
run_bg prlimit --fsize=64 "$BUILD/zorvak" > >(cat >"$WORK/out.txt") 2> >(cat >"$WORK/err.txt")
APP=${PIDS[-1]}
MAIN=$(find_window Tavrin)
settle
click_square 2 7 1
click_square 2 4 1
wait_line "H2-E2"
settle

click_button 10  # good: a new record, past the limit
wait_window '.'
for _ in $(seq 50); do grep -q 'open.data: write error at 64: File too large' "$WORK/err.txt" && break; sleep 0.1; done
grep -q 'open.data: write error at 64: File too large' "$WORK/err.txt" || fail "no word of the failed write"
shot verdict_not_stored
kill -0 "$APP" 2>/dev/null || fail "the window ended"
cmp -s open.data before.data || fail "the record file changed"
xdotool key Return
settle
click_square 9 7 1
click_square 7 6 1
wait_line "H9-G7"
echo "screenshots in $SCREENS"
