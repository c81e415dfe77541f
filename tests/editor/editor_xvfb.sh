#!/usr/bin/env bash
# The position editor as a person uses it: "Edit" opens it beside the main
# window; a left click picks up a red rook and another puts it on an empty
# square, a right click takes a black cannon off; "update" hands the
# position to the main board and closes the editor; "Edit" again shows the
# position, now the main game's.
# Arguments: build directory, source directory.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
source "$2/tests/support/xvfb.bash"
start_display 1500x800

start_app
read -r MX MY < <(window_origin "$MAIN")
shot editor-before

click_button 15  # "Edit"
wait_output "exit edit"
EDITOR=$(find_window "position editor")
xdotool windowmove "$EDITOR" 820 0
for _ in $(seq 100); do [ "$(window_origin "$EDITOR")" = "820 0" ] && break; sleep 0.1; done

# The 40x40 cell of square (row, column) of the main board on the screen
# picture, red's back rank at the bottom.
main_cell() { geometry $(cell_of main "$1" "$2") "$MX" "$MY"; }

click_edit_square 0 0    # pick up the red rook on a1
click_edit_square 4 0    # and put it on the empty square four rows up
click_edit_square 7 1 3  # right button: the black cannon goes
shot editor-edited
settled_picture "$EDITOR" "$SCRATCH/editor-1.png"

click_widget "$EDITOR" editor.update
wait_output "update"
for _ in $(seq 100); do
  [ -z "$(xdotool search --onlyvisible --name '^position editor$' 2>/dev/null)" ] && break
  sleep 0.1
done
[ -z "$(xdotool search --onlyvisible --name '^position editor$' 2>/dev/null)" ] ||
  fail "the editor is still shown after update"
shot editor-updated
tr '\n' '|' <out.txt | grep -qF 'Edit|exit editupdate|' || fail "trace lines are not Edit, exit edit, update"

# The main board changed on exactly the three edited squares.
B=$SCREENS/editor-before.png A=$SCREENS/editor-updated.png
for sq in "0 0" "4 0" "7 1"; do
  [ "$(differing_pixels "$B" "$A" "$(main_cell $sq)")" -gt 50 ] || fail "main board square $sq unchanged"
done
for sq in "0 4" "3 0" "9 0" "7 7" "4 4"; do
  [ "$(differing_pixels "$B" "$A" "$(main_cell $sq)")" = 0 ] || fail "main board square $sq changed"
done

# Editing again opens on the position the main window shows: the edited one.
click_button 15
for _ in $(seq 300); do [ "$(grep -o 'exit edit' out.txt | wc -l)" -ge 2 ] && break; sleep 0.1; done
EDITOR=$(find_window "position editor")
shot editor-again
settled_picture "$EDITOR" "$SCRATCH/editor-2.png"
[ "$(differing_pixels "$SCRATCH/editor-1.png" "$SCRATCH/editor-2.png" 600x433+0+0)" = 0 ] ||
  fail "the second Edit does not show the edited position"
echo "editor: screens in $SCREENS"
