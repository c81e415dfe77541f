#!/usr/bin/env bash
# A learning base whose chain of the start position leads past the end of
# its record file: the window says so once in its message pane, however
# often it looks the position up, and goes on playing.
# Arguments: build directory, source directory.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
. "$2/tests/support/xvfb.bash"

start_display
cd "$WORK"
printf '[Event "a"]\n1. b0c2 1-0\n' >one.pgn
"$BUILD/zorvak-engine" learn one.pgn --plies 1 >/dev/null 2>&1 || fail "learn failed"
# Bucket 4090 (the start position) now points at offset 1000.
printf '\xe8\x03\x00\x00' | dd of=open.hash bs=1 seek=$((4 * 4090)) conv=notrunc status=none
cp open.data before.data
start_app
settle
click_square 2 7 1
click_square 2 4 1
wait_line "H2-E2"
click_button 5  # back to the start: the damaged chain
settle
click_button 6
settle
click_button 5  # and again
settle
text=$(pane_text)
[ "$(grep -c 'Learning base: open.data: damaged (a link past its end)' <<<"$text")" -eq 1 ] ||
    fail "the pane should say it once: $text"
grep -q 'key offset 1000 32' "$WORK/err.txt" || fail "no message on standard error"
cmp -s open.data before.data || fail "the damaged base was written"
shot damaged_base
click_square 2 1 1
click_square 2 4 1
wait_line "H2-E2"
echo "screenshots in $SCREENS"
