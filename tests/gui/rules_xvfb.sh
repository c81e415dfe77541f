#!/usr/bin/env bash
# The rules of check and the end of the game on the real window, each a
# short scenario: a move into check refused, the check ring, mate given by
# the engine (chosen in a side list) and its result in the saved file, the
# engine mated, stalemate, perpetual check.
# Arguments: build directory, source directory.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
. "$SRC/tests/support/xvfb.bash"
. "$SRC/tests/gui/rules_xvfb.bash"

start_display
start_app
settle
lower_counter depth 3  # depth 5
lower_counter time 3  # time 0

# The black cannon checks through the red pawn on e5.
moves E3-E4 E6-E5 E4-E5
shot before_check
[ "$(ring_ink before_check 0 4)" -eq 0 ] || fail "a check ring before any check"
moves H7-E7
settle
shot in_check
[ "$(ring_ink in_check 0 4)" -gt 3 ] || fail "no red ring on the king in check"
[ "$(pane_ink in_check)" -gt 20 ] || fail "the check is not said in the pane"
# A pawn step leaves the king in check: refused, said, not played.
move A3-A4
settle
shot refused
[ "$(pane_ink refused)" -gt "$(pane_ink in_check)" ] || fail "no reason given for the refusal"
move E5-D5  # the screen steps aside: no check any more
wait_line "E5-D5"
[ "$(count_lines A3-A4)" -eq 0 ] || fail "a move into check was played"

# Mate in one for red; "Zorvak" in red's list makes the engine play it.
xdotool key alt+n
click_button 13
wait_window 'not saved'
xdotool key d
settle
moves B2-C2 B7-C7 C2-C6 F9-E8
pick_side 0 2
wait_output "C6-C9"
settle
shot engine_mated_black
[ "$(list_ink engine_mated_black)" -gt "$(list_ink in_check)" ] || fail "no result line"
grep -qx 'Result 1-0(Checkmate)' "$WORK/temp.icc" || fail "temp.icc lacks the result"
xdotool key alt+s
wait_window 'Save game'
chooser_enter mate
wait_line "Save$WORK/mate.icc"
grep -qx 'Result 1-0(Checkmate)' "$WORK/mate.icc" || fail "the saved game lacks its result"
# The engine's panel says the mate in words, not as a score.
panel=$(copied_text main.engine_panel)
echo "$panel"
[[ $panel == *"(殺 1 mate in 1)"* ]] || fail "the engine panel does not show the mate as a mate"
# The engine took red and turned the board: back to red at the bottom.
pick_side 0 0
click_button 8

# The same mate given by the mouse; then black given to the engine, which
# is mated and says so instead of searching.
xdotool key alt+n
click_button 13
settle
moves B2-C2 B7-C7 C2-C6 F9-E8 C6-C9
shot mated_by_hand
xdotool key alt+b
settle
sleep 2
shot engine_mated
# The pane may be full by now, with the engine's thinking lines too: its text
# tells.
pane_text >"$WORK/engine_mated.txt"
[ "$(tail -1 "$WORK/engine_mated.txt")" = "zorvak is checkmated" ] || fail "the mated engine says nothing"
[ "$(grep -c 'exit send move' "$WORK/out.txt")" -eq 1 ] || fail "the mated engine moved"


# A stalemated black loses: the record's result says so.
xdotool key alt+n
cp "$SRC/tests/gui/stalemate.icc" "$WORK/stale.icc"
xdotool key alt+o
wait_window 'not saved'
xdotool key d
wait_window 'Open game'
chooser_enter stale.icc
wait_line "Load$WORK/stale.icc"
settle
shot stalemate
[ "$(list_ink stalemate)" -gt 20 ] || fail "the stalemate shows no list"
xdotool key alt+s
wait_window 'Save game'
chooser_enter stale2
wait_line "Save$WORK/stale2.icc"
grep -qx 'Result 1-0(Checkmate)' "$WORK/stale2.icc" || fail "stalemate is not a win for red"

# Red checks at every move of the cycle: at the third time, red has lost.
click_button 13
settle
moves B2-D2 B7-D7 D2-D4 E9-E8 D4-E4 E8-D8 E4-D4 D8-E8 D4-E4 E8-D8 E4-D4 D8-E8
settle
shot perpetual
xdotool key alt+s
wait_window 'Save game'
chooser_enter perpetual
wait_line "Save$WORK/perpetual.icc"
grep -qx 'Result 0-1' "$WORK/perpetual.icc" || fail "perpetual check is not a loss for red"
echo "screenshots in $SCREENS"
