#!/usr/bin/env bash
# The screen link taking over a game already under way, under icewm (whose
# frames are override-redirect windows): three plies are played by hand on
# xboard's board when zorvak starts with Follow saved on in client.sav and
# its own game at the opening.  Zorvak must not take xboard's board for its
# game: it says the board shows another position and offers to take it;
# taken (black to move, the likely side: Return), zorvak plays black, maxqi
# takes red after zorvak's first move and plays at its own speed, on to the
# end or 24 plies, and xboard's saved game goes on as zorvak's, move for move.
# Arguments: build directory, source directory.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
source "$2/tests/support/xvfb.bash"
source "$2/tests/client/xboard_game.bash"
start_display 1280x900

start_wm icewm
start_xboard -initialMode EditGame -autoFlipView false
# Clear of where zorvak's window goes.
xdotool windowmove "$XB" 820 80
# xboard_click COL ROW: a click on a point of xboard's board (row 0 red's
# back rank), 30 pixels apart from (17, 91) of its window; TURNED: black at
# the bottom.
TURNED=0
xboard_click() {
  local c=$1 r=$2
  [ "$TURNED" = 1 ] && c=$((8 - c)) r=$((9 - r))
  xdotool mousemove --window "$XB" $((17 + 30 * c)) $((91 + 30 * (9 - r))) click 1
  sleep 0.3
}
# The opening is played by hand on xboard's board (red's elephant g0-e2,
# black's pawn c6-c5, red's knight h0-g2); black, to move, is left to
# zorvak, and maxqi takes red once zorvak has answered.
xboard_click 6 0; xboard_click 4 2
xboard_click 2 6; xboard_click 2 5
xboard_click 7 0; xboard_click 6 2
sleep 1
snap midgame-before
write_client_sav 1 0 "$TURNED"
launch_zorvak
for _ in $(seq 100); do grep -q 'shows another position' err.txt && break; sleep 0.1; done
grep -q 'shows another position' err.txt || { snap midgame-unsaid; fail "zorvak did not say the board shows another position"; }
BOX=$(find_window "outside board")
snap midgame-offer
xdotool windowactivate --sync "$BOX" 2>/dev/null || true
xdotool key Return
for _ in $(seq 100); do grep -q 'is now our game' err.txt && break; sleep 0.1; done
FEN=$(grep -o 'is now our game: .*' err.txt | head -1 | cut -d' ' -f5-)
[ -n "$FEN" ] || fail "the outside position was not taken"
[[ $FEN == *" b "* ]] || fail "taken with red to move: $FEN"
play_side black
# Zorvak's black move on xboard's board, then maxqi takes red from there.
wait_plies 1
sleep 0.5
xdotool windowactivate --sync "$XB" 2>/dev/null || true
xdotool key --window "$XB" ctrl+w
wait_plies 24
snap midgame-after
close_xboard
compare_games 20 "$FEN"
echo "mid-game start: $(plies) plies from $FEN; screens in $SCREENS"
