#!/usr/bin/env bash
# Damaged pictures in the working directory (which is searched first): the
# program says which ones it cannot use, draws a plain board and lettered
# pieces instead, and the board still takes moves.
# Arguments: build directory, source directory.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
. "$2/tests/support/xvfb.bash"

mkdir -p "$WORK/img"
printf 'this is not a picture\n' >"$WORK/img/board.xpm"
printf '/* XPM */\nstatic char *broken[] = {\n"40 40 2 1",\n' >"$WORK/img/Red0.xpm"
start_display
start_app
settle
lines=$(grep -c 'cannot read' "$WORK/err.txt")
[ "$lines" -eq 1 ] || fail "expected one line about the pictures on standard error, got $lines"
grep -q 'img/board.xpm' "$WORK/err.txt" && grep -q 'img/Red0.xpm' "$WORK/err.txt" \
    || fail "the damaged pictures are not named: $(cat "$WORK/err.txt")"
grep -q 'img/Blue0.xpm' "$WORK/err.txt" && fail "a good picture was reported as damaged"
click_square 2 7 1
click_square 2 4 1
wait_line "H2-E2"
settle
shot plain_pictures
echo "screenshot in $SCREENS/plain_pictures.png"
