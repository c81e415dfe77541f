#!/usr/bin/env bash
# The window as a person resizes it under a window manager: twice its size,
# as small as a 640 x 480 screen allows, and tall with the panel under the
# board.  At each size the board's squares are where the board's own
# geometry (zorvak-layout W H) says: a move clicked there shows on those
# squares and nowhere else, and the command buttons work where the layout
# puts them.  Back at its own size the window looks exactly as at the start.
# Arguments: build directory, source directory.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
source "$2/tests/support/xvfb.bash"
start_display 1600x1200
run_bg openbox
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
# Announced is not yet ready: a window mapped at once may stay unmanaged.
sleep 1

start_app
settled_picture "$MAIN" "$WORK/own-size.png"

size_is() { xdotool getwindowgeometry --shell "$MAIN" | awk -F= '/^WIDTH/{w=$2} /^HEIGHT/{h=$2} END{print w "x" h}'; }
resize_to() {
  xdotool windowsize "$MAIN" "$1" "$2"
  for _ in $(seq 100); do [ "$(size_is)" = "$1x$2" ] && break; sleep 0.1; done
  [ "$(size_is)" = "$1x$2" ] || fail "the window did not take the size $1x$2 (it is $(size_is))"
  (cd "$SCRATCH/layout" 2>/dev/null || mkdir -p "$SCRATCH/layout" && cd "$SCRATCH/layout" &&
    "$BUILD/zorvak-layout" "$1" "$2" >"$SCRATCH/layout-$1x$2.txt") || fail "zorvak-layout $1 $2 failed"
  AT=$SCRATCH/layout-$1x$2.txt
  settle
}
# square ROW COL: "X Y W H" of a square's picture cell at the current size,
# red at the bottom; widget NAME: a widget's rectangle.
square() { awk -v row="$1" -v col="$2" '$1 == "cell" && $2 == "main" && $3 == 1 && $4 == row && $5 == col {print $6, $7, $8, $9}' "$AT"; }
widget() { awk -v n="main.$1" '$1 == "rect" && $2 == n {print $3, $4, $5, $6}' "$AT"; }
# shellcheck disable=SC2046
click_at() { click "$MAIN" $(centre $("$@")); }
# changed A B ROW COL: pixels of a square's cell that differ in two pictures.
# shellcheck disable=SC2046
changed() { differing_pixels "$1" "$2" "$(geometry $(square "$3" "$4"))"; }
# moved BEFORE AFTER FROM-ROW FROM-COL TO-ROW TO-COL: the move shows on its
# two squares, and a square far from it is as it was.
moved() {
  local n
  for sq in "$3 $4" "$5 $6"; do
    # shellcheck disable=SC2086
    n=$(changed "$1" "$2" $sq)
    [ "$n" -gt 200 ] || fail "the square $sq did not change with the move ($n pixels) at $(size_is)"
  done
  [ "$(changed "$1" "$2" 5 0)" = 0 ] || fail "the square 5 0 changed at $(size_is)"
}

# Twice the size: the board's picture at twice its own.
resize_to 1200 983
settled_picture "$MAIN" "$WORK/grown-before.png"
click_at square 2 7
click_at square 2 4
wait_output "H2-E2"
settled_picture "$MAIN" "$WORK/grown-after.png"
cp "$WORK/grown-after.png" "$SCREENS/resize-grown.png"
moved "$WORK/grown-before.png" "$WORK/grown-after.png" 2 7 2 4
read -r _ _ cw _ < <(square 0 0)
[ "$cw" = 80 ] || fail "a square is $cw pixels wide at twice the size"
# The pieces are drawn at the scale: the cannon's picture on e2 holds about
# four times the red pixels of a cannon at the board's own size.
red_in() { convert "$1" -crop "$2" +repage -fuzz 25% -fill white +opaque "rgb(200,0,0)" \
  -fill black -opaque "rgb(200,0,0)" -negate -format '%[fx:round(mean*w*h)]' info:; }
# shellcheck disable=SC2046
BIG=$(red_in "$WORK/grown-after.png" "$(geometry $(square 2 4))")
# shellcheck disable=SC2046
SMALL=$(red_in "$WORK/own-size.png" "$(geometry $(cell_of main 2 1))")
[ "$BIG" -gt $((3 * SMALL)) ] || fail "the cannon on e2 has $BIG red pixels, at its own size $SMALL"

# As small as a 640 x 480 screen allows, frame and title included: the
# board is smaller than its pictures, and black's reply is clicked on it.
resize_to 630 440
settled_picture "$MAIN" "$WORK/small-before.png"
click_at square 7 7
click_at square 7 4
wait_output "H7-E7"
settled_picture "$MAIN" "$WORK/small-after.png"
shot resize-small
moved "$WORK/small-before.png" "$WORK/small-after.png" 7 7 7 4
read -r _ _ cw _ < <(square 0 0)
[ "$cw" -lt 40 ] || fail "the board did not shrink: its squares are $cw pixels wide"
# The window manager's frame still fits a 640 x 480 screen.
frame=$(xprop -id "$MAIN" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
read -r fl fr ft fb <<<"$frame"
[ $((630 + fl + fr)) -le 640 ] && [ $((440 + ft + fb)) -le 480 ] ||
  fail "with its frame ($frame) the least window does not fit 640 x 480"
# A button of the command row works where the layout puts it: one move back.
click_at widget button.5
settled_picture "$MAIN" "$WORK/small-back.png"
moved "$WORK/small-after.png" "$WORK/small-back.png" 7 4 7 7

# Tall: the panel under the board, whose squares are as large as the width
# allows; "New" in its place asks about the unsaved moves.
resize_to 700 1100
read -r _ by _ bh < <(widget board)
read -r _ ly _ _ < <(widget move_list)
[ "$ly" -gt $((by + bh)) ] || fail "the move list is not under the board in a tall window"
shot resize-tall
click_at widget button.6
click_at widget button.13
wait_window 'not saved'
xdotool key d
settle

# Back at its own size, with the frame put back on a0 by the right button:
# as at the start, but for the focus box that "New" keeps and the "new
# game" line of the message pane.
resize_to 800 550
read -r ax ay _ _ < <(square 0 0)
click "$MAIN" $((ax + 5)) $((ay + 5)) 3
xdotool mousemove --window "$MAIN" 790 5
settled_picture "$MAIN" "$WORK/own-size-again.png"
# shellcheck disable=SC2046
for region in "$(geometry $(widget board))" "$(geometry $(widget move_list))" \
  "$(geometry $(widget engine_panel))" "$(geometry $(widget stats_line))"; do
  n=$(differing_pixels "$WORK/own-size.png" "$WORK/own-size-again.png" "$region")
  [ "$n" = 0 ] || { cp "$WORK"/own-size*.png "$SCREENS/"; fail "$n pixels of $region differ from the start"; }
done
echo "resize: screens in $SCREENS"
