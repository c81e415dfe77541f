#!/usr/bin/env bash
# "zorvak game.pgn" opens the game named on the command line, whole: its
# move 1 "g5" fits two pawns, and the moves after it tell which one went.
# Then a save is confirmed in the status line, and the chooser's PGN filter
# names a file typed without an extension.
# Arguments: build directory, source directory.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
source "$2/tests/support/xvfb.bash"
start_display 1024x768
cp "$2/tests/gui/games/two_pawns.pgn" "$WORK/two_pawns.pgn"
start_app two_pawns.pgn
# The name is taken from where the program started, so the path is whole.
wait_line "Load$WORK/two_pawns.pgn"
settle
shot open-command-line
[[ $(pane_text) == "新局 new game"* ]] || fail "the opened game does not start the pane afresh"
# The comment after the first move shows when that move is shown.
click_button 6
[[ $(pane_text) == "the file of two pawns" ]] || fail "the first move's comment is not shown"
# At its end the position is the one the h pawn's road leads to: the f pawn
# went to g5, the h pawn on to h8.
click_button 7
xdotool key ctrl+c
settle
fen=$(xclip -o -selection clipboard)
[[ $fen == "5k3/7P1/9/9/6P2/9/9/9/3K5/9 b "* ]] || fail "the game opened is not whole: $fen"
s=$(status_text)
[[ $s == "黑方走棋 Black to move"* ]] || fail "the status line says \"$s\""
# Saved under a name typed into the chooser: the status line confirms it.
xdotool key alt+s
wait_window 'Save game'
chooser_enter copy.icc
wait_saved "$WORK/copy.icc"
s=$(status_text)
[[ $s == *"|  已儲存 Saved $WORK/copy.icc" ]] || fail "the save is not confirmed: \"$s\""
# The chooser's filters: with "PGN" picked, a name typed without an
# extension is saved as a PGN file.  The filter list is the combo box at the
# dialog's bottom right (GTK's layout: 125 pixels from the right edge, 104
# from the bottom); its entries are the record filters, PGN the third.
xdotool key alt+s
wait_window 'Save game'
chooser=$(window_matching 'Save game')
read -r cw ch < <(xdotool getwindowgeometry --shell "$chooser" | awk -F= '/^WIDTH/{w=$2} /^HEIGHT/{h=$2} END{print w, h}')
click "$chooser" $((cw - 125)) $((ch - 104))
sleep 0.5
shot chooser-filters
xdotool key Down Down Return
chooser_enter filtered
wait_saved "$WORK/filtered.pgn"
grep -q '^\[Event ' "$WORK/filtered.pgn" || fail "filtered.pgn is not a PGN file"
[ ! -e "$WORK/filtered.icc" ] && [ ! -e "$WORK/filtered" ] || fail "the name was not taken with the PGN filter's extension"
echo "open: screens in $SCREENS"
