#!/usr/bin/env bash
# Plays on the real window as a person would: moves with the mouse, turns
# the board, saves and opens a game (also a broken file), gives a verdict.
# Arguments: build directory, source directory.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
. "$2/tests/support/xvfb.bash"

# zorvak-layout measures the widgets on the display.
start_display
# Inside the frames of the move list and the statistics line, and the
# list's first line of text.
MOVES=$(inner $(rect_of main.move_list))
FIRST_MOVE=$(inner $(rect_of main.move_list) 18)
STATS=$(inner $(rect_of main.stats_line))

start_app
settle
shot start
[ "$(non_white start $MOVES)" -eq 0 ] || fail "the move list is not empty at start"
[ "$(non_white start $STATS)" -eq 0 ] || fail "the statistics line is not empty at start"

# H2-E2 with the mouse: the console shows the coordinate line, the list a line.
click_square 2 7 1
click_square 2 4 1
wait_line "H2-E2"
settle
shot after_move
[ "$(non_white after_move $FIRST_MOVE)" -gt 20 ] || fail "the move list shows no line"

# Turned board: the pixels of H2 and E2 now mean B7 and E7, black's cannon.
click_button 8
click_square 2 7 1
click_square 2 4 1
wait_line "B7-E7"
settle
shot turned
# Red's move is drawn in red once black's line holds the highlight.
[ "$(near_colour turned red $FIRST_MOVE)" -gt 20 ] || fail "red's move is not shown in red"
[ "$(near_colour after_move red $FIRST_MOVE)" -eq 0 ] || fail "a highlighted line shows in red"
click_button 8

# Save with Alt+S through the file chooser, driven by the keyboard.
xdotool key alt+s
wait_window 'Save game'
chooser_enter g1.icc
wait_saved "$WORK/g1.icc"
grep -q "H2-E2" "$WORK/g1.icc" && grep -q "B7-E7" "$WORK/g1.icc" || fail "g1.icc lacks the moves"

# New empties the list; Open brings the game back, and it goes on from its end.
click_button 13
settle
shot new_game
[ "$(non_white new_game $MOVES)" -eq 0 ] || fail "New left lines in the move list"
xdotool key alt+o
wait_window 'Open game'
chooser_enter g1.icc
wait_line "Load$WORK/g1.icc"
click_button 7
click_square 0 7 1
click_square 2 6 1
wait_line "H0-G2"
click_widget "$MAIN" main.message_pane  # the shortcuts work with the keyboard focus anywhere
xdotool key alt+s
wait_window 'Save game'
chooser_enter g2.icc
wait_saved "$WORK/g2.icc"
for m in H2-E2 B7-E7 H0-G2; do grep -q "$m" "$WORK/g2.icc" || fail "g2.icc lacks $m"; done

# A file that cannot be read: an alert, and the game and list stay as they
# were, so black's next move is one new line after the three.
printf 'not a game record\n' >"$WORK/bad.icc"
xdotool key alt+o
wait_window 'Open game'
chooser_enter bad.icc
wait_line "Load$WORK/bad.icc"
settle
shot failed_open
xdotool key Return
settle
click_square 9 7 1
click_square 7 6 1
wait_line "H9-G7"

# "good" on the shown position stores a record and shows it.
before=$(md5sum <"$WORK/open.data")
settle
shot before_verdict
[ "$(non_white before_verdict $STATS)" -eq 0 ] || fail "statistics shown before any verdict"
click_button 10
settle
shot verdict
[ "$(md5sum <"$WORK/open.data")" != "$before" ] || fail "good did not change open.data"
[ "$(non_white verdict $STATS)" -gt 20 ] || fail "good did not change the statistics line"
shot gui_play
[ "$(count_lines 'H2-E2')" -eq 1 ] || fail "one move printed more than once"
echo "screenshots in $SCREENS"
