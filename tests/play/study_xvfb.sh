#!/usr/bin/env bash
# Hint and Take back as a person uses them: "h" asks for a hint, which is
# marked on the board and named in the message pane but not played; against
# the engine, Ctrl+Z takes back its reply and the player's move, and during
# its search the player's move alone, the engine's answer dropped.
# Arguments: build directory, source directory.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
source "$2/tests/support/xvfb.bash"
start_display 1024x768

start_app

square() { click_square "$1" "$2"; }
# Pixels near a colour in a region of a window picture.
near() { convert "$1" -crop "$3" +repage -fuzz 12% -fill white +opaque "$2" -fill black -opaque "$2" \
  -negate -format '%[fx:round(mean*w*h)]' info:; }
# The regions as the window lays them out: the board, and the insides of
# the move list and the message pane; WHITE_LIST, an empty list's white.
# shellcheck disable=SC2046
BOARD=$(geometry $(rect_of main.board))
# shellcheck disable=SC2046
MOVES=$(geometry $(inner $(rect_of main.move_list)))
# shellcheck disable=SC2046
PANE=$(geometry $(inner $(rect_of main.message_pane)))
WHITE_LIST=$(awk -F'[x+]' '{print $1 * $2}' <<<"$MOVES")
coordinate_lines() { grep -cE '[A-I][0-9]-[A-I][0-9]$' out.txt || true; }  # some follow a trace without its line end
# The window picture once the blue hint frames are on the board (a bound on
# the wait, not a measure of speed).
wait_for_hint() {
  for _ in $(seq 100); do
    settled_picture "$MAIN" "$1"
    [ "$(near "$1" "rgb(40,80,255)" $BOARD)" -gt 200 ] && return 0
    sleep 0.1
  done
  fail "no hint is marked on the board"
}

settled_picture "$MAIN" "$WORK/start.png"
[ "$(near "$WORK/start.png" "rgb(40,80,255)" $BOARD)" -lt 50 ] || fail "blue frames before any hint"

# A hint for red at the start.
xdotool mousemove --window "$MAIN" 700 450
xdotool key h
wait_for_hint "$WORK/hint.png"
cp "$WORK/hint.png" "$SCREENS/study-hint.png"
[ "$(near "$WORK/hint.png" black $PANE)" -gt 30 ] || fail "the hint is not named in the message pane"
[ "$(coordinate_lines)" = 0 ] || fail "the hint was played"
[ "$(near "$WORK/hint.png" white $MOVES)" = $WHITE_LIST ] || fail "the hint went into the move list"
# Moving takes the mark off: it belongs to the position it was asked for.
square 2 7
square 2 4
wait_output "H2-E2"
settled_picture "$MAIN" "$WORK/moved.png"
[ "$(near "$WORK/moved.png" "rgb(40,80,255)" $BOARD)" -lt 50 ] || fail "the hint stayed after a move"

# With both sides at GUI, Ctrl+Z takes one move back.
xdotool key ctrl+z
settled_picture "$MAIN" "$WORK/one-back.png"
[ "$(near "$WORK/one-back.png" white $MOVES)" = $WHITE_LIST ] || fail "the move list still shows a move"
square 2 7
square 2 4
for _ in $(seq 30); do [ "$(grep -c '^H2-E2$' out.txt)" = 2 ] && break; sleep 0.1; done
[ "$(grep -c '^H2-E2$' out.txt)" = 2 ] || fail "the move could not be played again after taking it back"
# Against the engine playing black: it replies, and Ctrl+Z takes both.
xdotool key alt+b
for _ in $(seq 300); do [ "$(coordinate_lines)" -ge 3 ] && break; sleep 0.1; done
[ "$(coordinate_lines)" -ge 3 ] || fail "the engine did not reply"
settle_before=$(coordinate_lines)
xdotool mousemove --window "$MAIN" 700 450
xdotool key ctrl+z
sleep 1
settled_picture "$MAIN" "$WORK/both-back.png"
cp "$WORK/both-back.png" "$SCREENS/study-both-back.png"
[ "$(near "$WORK/both-back.png" white $MOVES)" = $WHITE_LIST ] ||
  fail "the move list is not empty after taking back the engine's reply and the move before it"
# The board is the start again but for the frame, now on e2.
box_of() { cell_of main "$1" "$2" | awk '{printf "rectangle %d,%d %d,%d", $1, $2, $1 + $3, $2 + $4}'; }
mask() { convert "$1" -fill black -draw "$(box_of 0 0)" -draw "$(box_of 2 4)" "$2"; }
mask "$WORK/start.png" "$WORK/start-masked.png"
mask "$WORK/both-back.png" "$WORK/back-masked.png"
n=$(differing_pixels "$WORK/start-masked.png" "$WORK/back-masked.png" $BOARD)
[ "$n" = 0 ] || fail "the board differs from the start in $n pixels after taking back"
[ "$(coordinate_lines)" = "$settle_before" ] || fail "the engine moved again after the take-back"

# During the engine's search: the player's move goes, the answer is dropped.
square 2 7
square 2 4
for _ in $(seq 30); do [ "$(grep -c '^H2-E2$' out.txt)" = 3 ] && break; sleep 0.1; done
sleep 1  # the engine searches for about three seconds
xdotool key ctrl+z
before=$(coordinate_lines)
sleep 4  # longer than the search would have taken
settled_picture "$MAIN" "$WORK/dropped.png"
cp "$WORK/dropped.png" "$SCREENS/study-dropped.png"
[ "$(coordinate_lines)" = "$before" ] || fail "the engine's answer to a taken-back move was played"
[ "$(near "$WORK/dropped.png" white $MOVES)" = $WHITE_LIST ] || fail "the move list is not empty"
xdotool key alt+n
echo "study: screens in $SCREENS"
