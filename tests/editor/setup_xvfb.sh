#!/usr/bin/env bash
# Setting up a position with the editor as a person would: the editor opens
# beside the main window on the position it shows; "clear" empties its
# board; kings come from the palette; "update" refuses kings that face each
# other, naming the reason, and then hands on the position with black to
# move, which the main board takes: black plays the next move.
# Arguments: build directory, source directory.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
source "$2/tests/support/xvfb.bash"
start_display 1500x800

start_app
read -r MX MY < <(window_origin "$MAIN")

main_click() { click_square "$1" "$2"; }
edit_click() { click_edit_square "$@"; }
# The cell of a square of WINDOW (main or editor) on a screen picture, the
# window's corner at (X, Y).
cell_geometry() {  # WINDOW X Y ROW COL
  # shellcheck disable=SC2046
  geometry $(cell_of "$1" "$4" "$5") "$2" "$3"
}
# The editor's palette: SIDE (0 red, 1 black) and KIND (0 king .. 6 pawn).
palette_click() { click_widget "$EDITOR" "editor.palette.$(($1 * 7 + $2))"; }

# A move first, so that the shown position is not the starting one.
main_click 2 7
main_click 2 4
wait_output "H2-E2"

click_button 15  # "Edit"
wait_output "exit edit"
EDITOR=$(find_window "position editor")
read -r EX EY < <(window_origin "$EDITOR")
[ "$EX" -ge $((MX + 800)) ] || fail "the editor at x $EX stands over the main window (x $MX, 800 wide)"
shot setup-opened
S=$SCREENS/setup-opened.png
# It shows the main game's position: h2 empty as on the main board (the
# starting position has a cannon there), the other squares alike; e2, where
# the main board rings the last move, is left out, and of h2, which the main
# board frames as the square the move left, the inside within the frame; of
# the top row too, where the editor draws its file numbers over the picture's
# edge and the main board in a band above it.
inside() { awk -F'[x+]' '{printf "%dx%d+%d+%d", $1 - 16, $2 - 16, $3 + 8, $4 + 8}'; }
for sq in "2 7" "0 1" "9 4" "6 2"; do
  ge=$(cell_geometry editor "$EX" "$EY" $sq)
  gm=$(cell_geometry main "$MX" "$MY" $sq)
  if [ "$sq" = "2 7" ] || [ "$sq" = "9 4" ]; then ge=$(inside <<<"$ge"); gm=$(inside <<<"$gm"); fi
  convert "$S" -crop "$ge" +repage "$WORK/editor-cell.png"
  convert "$S" -crop "$gm" +repage "$WORK/main-cell.png"
  n=$(compare -metric AE "$WORK/editor-cell.png" "$WORK/main-cell.png" null: 2>&1 | awk '{print int($1)}' || true)
  [ "$n" = 0 ] || fail "square $sq of the editor differs from the main board's in $n pixels"
done

click_widget "$EDITOR" editor.clear
shot setup-cleared
C=$SCREENS/setup-cleared.png
for sq in "0 0" "0 4" "9 4" "2 4" "6 8"; do
  [ "$(differing_pixels "$S" "$C" "$(cell_geometry editor "$EX" "$EY" $sq)")" -gt 50 ] ||
    fail "square $sq still shows its piece after clear"
done

palette_click 0 0  # red king
edit_click 0 4
palette_click 1 0  # black king
edit_click 9 4
edit_click 9 3     # a second black king is refused
click_widget "$EDITOR" editor.update
wait_output "update refused: the kings face each other on the open file e"
shot setup-refused
[ -n "$(xdotool search --onlyvisible --name '^position editor$' 2>/dev/null)" ] ||
  fail "the editor closed on a refused update"
grep -qF "update refused" out.txt || fail "no refusal"

palette_click 1 0  # choosing the chosen kind again chooses none
edit_click 9 4     # pick up the black king
edit_click 9 5     # and put it on f9
click "$EDITOR" $(left_end $(rect_of editor.black_to_move))
shot setup-ready
click_widget "$EDITOR" editor.update
wait_window 'not saved'  # H2-E2 was never saved: "Don't save" hands the position on
xdotool key d
for _ in $(seq 100); do
  [ -z "$(xdotool search --onlyvisible --name '^position editor$' 2>/dev/null)" ] && break
  sleep 0.1
done
[ -z "$(xdotool search --onlyvisible --name '^position editor$' 2>/dev/null)" ] ||
  fail "the editor is still shown after update"
[ "$(grep -c '^update refused' out.txt)" = 1 ] || fail "the second update was refused too"

# Black is to move on the main board: its king steps down, red's would not.
main_click 0 4
main_click 1 4
main_click 9 5
main_click 8 5
wait_output "F9-F8"
grep -qF "E0-E1" out.txt && fail "red moved although black was to move"
shot setup-played
echo "editor set-up: screens in $SCREENS"
