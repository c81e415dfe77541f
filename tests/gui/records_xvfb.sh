#!/usr/bin/env bash
# FEN through the clipboard and PGN through the file chooser, on the real
# window as a person would use them: Ctrl+C, New, Ctrl+V brings the copied
# position back (black to move, so black's knight may move); Save as .pgn
# writes PGN; Open of a PGN file of two games shows the first.
# Arguments: build directory, source directory.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
. "$2/tests/support/xvfb.bash"

start_display
start_app
settle

click_square 2 7 1
click_square 2 4 1
wait_line "H2-E2"
settle
xdotool key ctrl+c
click_button 13  # New: red to move at the start
wait_window 'not saved'
xdotool key d
settle
xdotool key ctrl+v
settle
click_square 9 7 1  # black's knight: only black to move lets it go
click_square 7 6 1
wait_line "H9-G7"
settle
shot pasted
grep -q -- '-.*[0-9][0-9]$' "$WORK/out.txt" && fail "a coordinate line names no square"

xdotool key alt+s
wait_window 'Save game'
chooser_enter pasted.pgn
wait_line "Save$WORK/pasted.pgn"
# "Save" is printed before the file is written: wait for it to be whole.
for _ in $(seq 1 50); do grep -q '^1\.\.\. h9-g7 \*$' "$WORK/pasted.pgn" 2>/dev/null && break; sleep 0.1; done
grep -q '^\[FEN "rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR b - - 0 1"\]$' \
    "$WORK/pasted.pgn" || fail "pasted.pgn lacks the pasted start: $(cat "$WORK/pasted.pgn")"
grep -q '^1\.\.\. h9-g7 \*$' "$WORK/pasted.pgn" || fail "pasted.pgn lacks black's move"

printf '[Event "one"]\n1. c3c4 {first} c6c5 1-0\n\n[Event "two"]\n1. h2e2 *\n' >"$WORK/two.pgn"
xdotool key alt+o
wait_window 'Open game'
chooser_enter two.pgn
wait_line "Load$WORK/two.pgn"
settle
shot opened_pgn
click_button 7  # to the end of the game read: red to move after c3c4 c6c5
click_square 0 1 1
click_square 2 2 1
wait_line "B0-C2"
[ "$(count_lines 'H2-E2')" -eq 1 ] || fail "the second game was played in"
echo "screenshots in $SCREENS"
