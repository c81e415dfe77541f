#!/usr/bin/env bash
# The position editor as a person uses it: "Edit" opens it beside the main
# window; a left click picks up a red rook and another puts it on an empty
# square, a right click takes a black cannon off; "update" hands the
# position to the main board and closes the editor; "Edit" again shows the
# edited position, not the main game's.
# Arguments: build directory, source directory.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
source "$2/tests/client/xvfb_helpers.bash"
start_display 1500x800

run_bg "$BUILD/zorvak" >"$WORK/out.txt" 2>"$WORK/err.txt"
MAIN=$(find_window Tavrin)
read -r MX MY < <(window_origin "$MAIN")
shot editor-before

click "$MAIN" 622 481  # "Edit"
wait_output "exit edit"
EDITOR=$(find_window "client board setup")
xdotool windowmove "$EDITOR" 820 0
for _ in $(seq 100); do [ "$(window_origin "$EDITOR")" = "820 0" ] && break; sleep 0.1; done

# Centre of the cell of board square (row, column), red's back rank at the
# bottom: in the editor (area at x 200) and on the main board (at 2, 30).
cell_x() { echo $(($1 + 6 + 42 * $2 + 20)); }
cell_y() { awk -v top="$1" -v row="$2" 'BEGIN{print top + int(6 + 41.5 * (9 - row)) + 20}'; }
edit_click() { click "$EDITOR" "$(cell_x 200 "$2")" "$(cell_y 0 "$1")" "${3:-1}"; }
main_cell() {  # the 40x40 cell of square (row, column) on the screen picture
  echo "40x40+$((MX + 2 + 6 + 42 * $2))+$(awk -v top=$((MY + 30)) -v row="$1" \
    'BEGIN{print top + int(6 + 41.5 * (9 - row))}')"
}

edit_click 0 0      # pick up the red rook on a1
edit_click 4 0      # and put it on the empty square four rows up
edit_click 7 1 3    # right button: the black cannon goes
shot editor-edited
settled_picture "$EDITOR" "$WORK/editor-1.png"

click "$EDITOR" 40 13  # "update"
wait_output "update"
for _ in $(seq 100); do
  [ -z "$(xdotool search --onlyvisible --name '^client board setup$' 2>/dev/null)" ] && break
  sleep 0.1
done
[ -z "$(xdotool search --onlyvisible --name '^client board setup$' 2>/dev/null)" ] ||
  fail "the editor is still shown after update"
shot editor-updated
tr '\n' '|' <out.txt | grep -qF 'Edit|exit editupdate|' || fail "trace lines are not Edit, exit edit, update"

# The main board changed on exactly the three edited squares.
B=$BUILD/screens/editor-before.png A=$BUILD/screens/editor-updated.png
for sq in "0 0" "4 0" "7 1"; do
  [ "$(differing_pixels "$B" "$A" "$(main_cell $sq)")" -gt 50 ] || fail "main board square $sq unchanged"
done
for sq in "0 4" "3 0" "9 0" "7 7" "4 4"; do
  [ "$(differing_pixels "$B" "$A" "$(main_cell $sq)")" = 0 ] || fail "main board square $sq changed"
done

# Editing again starts from the editor's own position.
click "$MAIN" 622 481
for _ in $(seq 300); do [ "$(grep -o 'exit edit' out.txt | wc -l)" -ge 2 ] && break; sleep 0.1; done
EDITOR=$(find_window "client board setup")
shot editor-again
settled_picture "$EDITOR" "$WORK/editor-2.png"
[ "$(differing_pixels "$WORK/editor-1.png" "$WORK/editor-2.png" 600x433+0+0)" = 0 ] ||
  fail "the second Edit does not show the edited position"
echo "editor: screens in $BUILD/screens"
