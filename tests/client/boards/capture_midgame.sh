#!/usr/bin/env bash
# Remakes the mid-game xboard pictures of this folder (not a test): xboard
# 4.9 in Xiangqi mode with 33-pixel pieces in its default look, without an
# engine, under Xvfb and openbox; the moves of each opening are clicked on
# its board and its whole client area is kept (the board's corner points at
# (17, 91) and (257, 361)).
#   usage: capture_midgame.sh [OUT_DIR]
#   mid-cannons.png  b2xb9 c6-c5 h2xh9: red's cannons on black's knights' points
#   mid-knights.png  b0-c2 c6-c5 h0-g2
#   mid-cannon-c2.png  b2-c2 c6-c5 h2xh9
# far-knights.png and far-16.png are the same window after maxqi played
# itself (xboard -initialMode TwoMachines -fcp maxqi -scp maxqi) and the
# game was stopped with Edit Game; their FENs are in position_discovery_test.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
OUT=$(cd "${1:-$HERE}" && pwd)
BUILD=$OUT
# shellcheck source=../../support/xvfb.bash
source "$HERE/../../support/xvfb.bash"
export HOME=$SCRATCH
start_display 1024x768
run_bg openbox
sleep 2

# point SQUARE: its centre on the screen (row 0 red's back rank at the bottom).
point() { echo $((CX + 17 + 30 * ($1 % 9))) $((CY + 91 + 30 * (9 - $1 / 9))); }
move() {
  # shellcheck disable=SC2046
  xdotool mousemove $(point "$1") click 1
  sleep 0.4
  # shellcheck disable=SC2046
  xdotool mousemove $(point "$2") click 1
  sleep 1
}
# opening NAME FROM TO ...: a fresh xboard, the moves clicked, the picture kept.
opening() {
  local name=$1
  shift
  run_bg /usr/games/xboard -saveSettingsFile "$SCRATCH/xboardrc" -variant xiangqi -ncp -size 33 \
    -startupMessage ""
  XB=$(find_window "xboard")
  sleep 1
  read -r CX CY < <(xwininfo -id "$XB" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}')
  while [ $# -gt 0 ]; do move "$1" "$2"; shift 2; done
  xdotool mousemove 1 1
  sleep 0.5
  import -window root -crop "275x378+$CX+$CY" +repage "$OUT/$name.png"
  kill "${PIDS[-1]}"
  sleep 1
}
opening mid-cannons 19 82 56 47 25 88
opening mid-knights 1 20 56 47 7 24
opening mid-cannon-c2 19 20 56 47 25 88
