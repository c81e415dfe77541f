#!/usr/bin/env bash
# A grown window as a person uses it: the window is made twice its size,
# the board fills the room with its pieces twice as large, and a move is
# played by clicking the scaled squares; back at its own size the window
# looks exactly as it did at the start.
# Arguments: build directory, source directory.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
source "$2/tests/support/xvfb.bash"
start_display 1600x1000

start_app
settled_picture "$MAIN" "$WORK/own-size.png"

size_is() { xdotool getwindowgeometry --shell "$MAIN" | awk -F= '/^WIDTH/{w=$2} /^HEIGHT/{h=$2} END{print w "x" h}'; }
resize_to() {
  xdotool windowsize "$MAIN" "$1" "$2"
  for _ in $(seq 100); do [ "$(size_is)" = "$1x$2" ] && return 0; sleep 0.1; done
  fail "the window did not take the size $1x$2 (it is $(size_is))"
}

# Twice the size: the board at (2, 30) scaled by 2; a square's centre is at
# twice its offset at the board's own size.
resize_to 1200 953
settled_picture "$MAIN" "$WORK/grown-before.png"
centre() {  # row col: window pixel of the square's centre, red at the bottom
  awk -v r="$1" -v c="$2" 'BEGIN{print 2 + 2 * (6 + 42 * c + 20), 30 + 2 * (6 + int(41.5 * (9 - r)) + 20)}'
}
cell() {  # row col: the 80x80 cell on the window picture
  awk -v r="$1" -v c="$2" 'BEGIN{printf "80x80+%d+%d", 2 + 2 * (6 + 42 * c), 30 + 2 * (6 + int(41.5 * (9 - r)))}'
}
# shellcheck disable=SC2046
click "$MAIN" $(centre 2 7)
# shellcheck disable=SC2046
click "$MAIN" $(centre 2 4)
wait_output "H2-E2"
settled_picture "$MAIN" "$WORK/grown-after.png"
cp "$WORK/grown-after.png" "$SCREENS/resize-grown.png"
# The cannon left h2 and stands on e2, at the scaled cells; a square far
# from the move did not change.
for sq in "2 7" "2 4"; do
  [ "$(differing_pixels "$WORK/grown-before.png" "$WORK/grown-after.png" "$(cell $sq)")" -gt 1000 ] ||
    fail "the scaled square $sq did not change with the move"
done
[ "$(differing_pixels "$WORK/grown-before.png" "$WORK/grown-after.png" "$(cell 9 0)")" = 0 ] ||
  fail "the scaled square 9 0 changed"
# The pieces are drawn at the scale: the cannon's picture on e2 now holds as
# many red pixels as the cannon did on h2, about four times those of a
# cannon at the board's own size.
red_in() { convert "$1" -crop "$2" +repage -fuzz 25% -fill white +opaque "rgb(200,0,0)" \
  -fill black -opaque "rgb(200,0,0)" -negate -format '%[fx:round(mean*w*h)]' info:; }
BIG=$(red_in "$WORK/grown-after.png" "$(cell 2 4)")
SMALL=$(red_in "$WORK/own-size.png" "40x40+$((2 + 6 + 42 * 1))+$((30 + 6 + 290))")
[ "$BIG" -gt $((3 * SMALL)) ] || fail "the cannon on e2 has $BIG red pixels, at its own size $SMALL"

# Back at its own size, with the move taken back by "New" and the frame
# put back on a1 by the right button: as at the start, but for the focus
# box that "New" keeps and the "new game" line of the message pane.
resize_to 800 520
click "$MAIN" $((40 * 13 + 2 + 20)) $((465 + 16))  # "New"
wait_window 'not saved'  # the move was never saved
xdotool key d
click "$MAIN" 10 420 3
xdotool mousemove --window "$MAIN" 700 480
settled_picture "$MAIN" "$WORK/own-size-again.png"
for region in 530x463+0+0 20x463+780+0 250x253+530+210 520x37+0+463 238x37+562+463; do
  n=$(differing_pixels "$WORK/own-size.png" "$WORK/own-size-again.png" $region)
  [ "$n" = 0 ] || { cp "$WORK"/own-size*.png "$SCREENS/"; fail "$n pixels of $region differ from the start"; }
done
echo "resize: screens in $SCREENS"
