#!/usr/bin/env bash
# A game through the screen link against a board page in chromium, as a
# user sets it up: openbox, the page served from 127.0.0.1 with
# fairy-stockfish playing black at its own speed (some replies at once,
# others after 50-500 ms); in the CLI dialog chromium's window is chosen,
# the board found by itself and Follow ticked; zorvak plays red, clicking
# its moves on the page and reading the replies from the screen, with no
# input once it plays.  While it plays the page is scrolled (the board moves
# up in chromium's window, and zorvak finds it again), then zoomed in and
# out again (the board drawn larger and smaller: zorvak finds it again and
# learns its pieces anew from the game), each right after a click of
# zorvak's, as a person would between moves.  Every move of the page's
# record must be zorvak's.  Then a game with zorvak black, the page's
# first move made before the link is set up.
# Arguments: build directory, source directory.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
source "$2/tests/support/xvfb.bash"
source "$2/tests/client/xboard_game.bash"
source "$2/tests/client/web_board.bash"
if ! command -v chromium >/dev/null; then
  echo "SKIP: chromium is not installed (tools/install-deps.sh installs it)"
  exit 0
fi
start_display 1440x900

start_wm openbox
start_page black 7
shot page-start
setup_page 1
play_side red
wait_plies 8
scroll_page
sleep 0.5
snap page-scrolled
wait_plies 15
[ "$(found_again)" -ge 1 ] || fail "the scrolled board was not found again"
zoom_page ctrl+plus
wait_plies 21
snap page-zoomed
[ "$(found_again)" -ge 2 ] || fail "the zoomed board was not found again"
zoom_page ctrl+minus
wait_plies 28
[ "$(found_again)" -ge 3 ] || fail "the board zoomed back was not found again"
snap page-after
compare_page
echo "page game, zorvak red: $(plies) plies"
stop_game

# Zorvak black: the page's engine has made its first move when the link is
# set up, and zorvak takes it from the board.
start_page red 8
setup_page 0
play_side black
wait_plies 12
snap page-black
compare_page
echo "page game, zorvak black: $(plies) plies; screens in $SCREENS"
stop_game
