#!/usr/bin/env bash
# Remakes the xboard pictures of this folder (not a test): xboard 4.9 in
# Xiangqi mode, without an engine, under Xvfb and openbox; moves are clicked
# on its board and the screen is cropped to the board (or to the window).
#   usage: capture_xboard.sh BUILD_DIR
# The game: h2-e2 h9-g7 h0-g2 i9-h9 i0-h0 b7xb0 (squares 25-22 88-69 7-24
# 89-88 8-7 64-1).
#   p4, p6     after 4 and 6 plies, the last move's squares framed;
#   covered    p6 with a small window over the middle of the board;
#   window     xboard's whole client area at the start;
#   big-start, big-p6  the client area of an xboard with 49-pixel pieces
#              at the start and after p6 (an arrow marks its last move).
set -euo pipefail
BUILD=$(cd "${1:?build directory}" && pwd)
OUT=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../support/xvfb.bash
source "$OUT/../../support/xvfb.bash"
export HOME=$SCRATCH
start_display 1024x768
run_bg openbox
sleep 2

# xboard SIZE TOP: starts it; XB its window, BX BY the board's top-left on
# the screen (the board sits 2 pixels in and TOP down in the client area:
# 76 for 33-pixel pieces, 88 for 49), P its square pitch.
xboard() {
    run_bg /usr/games/xboard -variant xiangqi -ncp -size "$1" -startupMessage "" -xanimate
    XB=$(find_window "xboard")
    sleep 1
    read -r CX CY < <(xwininfo -id "$XB" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
    BX=$((CX + 2)) BY=$((CY + $2))
}
point() { echo $((BX + P / 2 + P * ($1 % 9))) $((BY + P / 2 + P * (9 - $1 / 9))); }
move() {
    # shellcheck disable=SC2046
    xdotool mousemove $(point "$1") click 1
    sleep 0.3
    # shellcheck disable=SC2046
    xdotool mousemove $(point "$2") click 1
    sleep 0.6
}
crop() { xdotool mousemove 1 1; sleep 0.4; import -window root -crop "$1" +repage "$OUT/$2"; }
board() { crop "$((9 * P + 1))x$((10 * P + 1))+$BX+$BY" "$1"; }

xboard 33 76
P=30
crop "275x378+$CX+$CY" window.png
move 25 22; move 88 69; move 7 24; move 89 88
board p4.png
move 8 7; move 64 1
board p6.png
run_bg xmessage -geometry "80x60+$((BX + 100))+$((BY + 120))" -bg grey60 "cover"
sleep 1
board covered.png
kill "${PIDS[-1]}" "${PIDS[-2]}"
sleep 1

xboard 49 88
read -r W H < <(xwininfo -id "$XB" | awk '/Width/{w=$2} /Height/{h=$2} END{print w, h}')
P=45
crop "${W}x$H+$CX+$CY" big-start.png
move 25 22; move 88 69; move 7 24; move 89 88; move 8 7; move 64 1
crop "${W}x$H+$CX+$CY" big-p6.png
echo "pitch $P, window ${W}x$H"
