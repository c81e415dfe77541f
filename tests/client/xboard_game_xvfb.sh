#!/usr/bin/env bash
# A game through the screen link as a user sets it up: xboard under openbox
# in its default look, maxqi playing black at its own speed; in the CLI
# dialog xboard's window is chosen, its board found by itself and Follow
# ticked; zorvak plays red, clicking its moves on xboard's board and reading
# maxqi's replies from the screen, with no input once it plays.
# While it plays xboard is moved, covered, minimised and resized (its board
# rescales, and zorvak finds it again); after 36 plies xboard is closed, and its saved game must be
# zorvak's move for move; the moves zorvak can no longer play are reported.
# Arguments: build directory, source directory.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
source "$2/tests/support/xvfb.bash"
source "$2/tests/client/xboard_game.bash"
start_display 1280x900

start_wm openbox
start_xboard
shot xboard-start
# Set up in the dialog, its board found by itself.
printf 'Nobody\n0 0 100 100 0\n0 1 0\n' >client.sav
launch_zorvak
setup_by_dialog
play_side red

# said_hidden: how often zorvak has said it finds xboard's board hidden.
said_hidden() { grep -c 'covered or minimised' err.txt || true; }
# noticed COUNT: until zorvak has said so more than COUNT times.
noticed() {
  for _ in $(seq 100); do
    [ "$(said_hidden)" -gt "$1" ] && return 0
    sleep 0.1
  done
  fail "zorvak did not notice that xboard's board was hidden"
}

# Each disturbance follows one of red's moves, while maxqi answers.
wait_plies 7 && ! game_over && xdotool windowmove "$XB" 650 80 && snap xboard-moved
wait_plies 13 && ! game_over && hidden=$(said_hidden) &&
  run_bg xlogo -geometry 300x300+680+220 && window_matching xlogo >/dev/null &&
  noticed "$hidden" && snap xboard-covered
wait_plies 19 && ! game_over && hidden=$(said_hidden) &&
  xdotool windowminimize "$XB" && noticed "$hidden" && snap xboard-minimised
# Larger, xboard draws its board with larger squares: found again.
wait_plies 25 && ! game_over && xdotool windowsize "$XB" 420 560 && snap xboard-resized
wait_plies 36
snap xboard-after-game

close_xboard
if ! game_over; then
  # Zorvak can only report xboard gone.
  for _ in $(seq 200); do
    grep -qE 'not played: its window is gone|no window titled|its window is gone' err.txt && break
    sleep 0.1
  done
  grep -qE 'its window is gone|no window titled' err.txt || fail "the missing xboard was not reported"
fi
kill -0 "$ZPID" 2>/dev/null || fail "zorvak ended after xboard was closed"
shot xboard-closed
compare_games 20
echo "xboard game: $(plies) plies; screens in $SCREENS"
