#!/usr/bin/env bash
# PGN between Zorvak and xboard, both ways, as the two programs really
# behave.  The game of games/xboard_ambiguous.pgn was written by xboard
# itself (two engines played on from a set-up opening): its "g6" fits two
# pawns, which xboard cannot read back itself, and "A0e1" names an advisor
# by its rank.  Zorvak opens it whole, saves it as PGN, and xboard (Xiangqi
# mode, no engine) loads that file whole: every move as Zorvak has it, to
# the end of the game, and the result xboard gave the game is kept.
# Arguments: build directory, source directory.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
source "$2/tests/support/xvfb.bash"
XBOARD=/usr/games/xboard
[ -x "$XBOARD" ] || fail "$XBOARD is missing (tools/install-deps.sh installs xboard)"
start_display 1280x1024
run_bg openbox
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
# Announced is not yet ready: a window mapped at once may stay unmanaged.
sleep 1

cp "$2/tests/gui/games/xboard_ambiguous.pgn" "$WORK/"
start_app xboard_ambiguous.pgn
wait_line "Load$WORK/xboard_ambiguous.pgn"
# The end of the game, where g6 came from g5: the f pawn went on to e6.
click_button 7
xdotool key ctrl+c
settle
fen=$(xclip -o -selection clipboard)
[[ $fen == "5k3/9/9/4P1P2/9/9/9/3A5/4A4/4K4 b"* ]] || fail "the game xboard wrote is not opened whole: $fen"
shot xboard-pgn-opened

# Saved as PGN through the chooser.
xdotool key alt+s
wait_window 'Save game'
chooser_enter back.pgn
wait_saved "$WORK/back.pgn"
grep -qx '\[Result "1-0"\]' "$WORK/back.pgn" || fail "the result of the game read was not kept: $(grep Result "$WORK/back.pgn")"

# xboard loads it at once (no delay between moves) and says in its log how
# it read each move; its settings stay in the scratch folder.
HOME=$SCRATCH run_bg "$XBOARD" -saveSettingsFile "$SCRATCH/xboardrc" -variant xiangqi -ncp \
    -lgf "$WORK/back.pgn" -lgi 1 -td 0 -debug -nameOfDebugFile "$WORK/xboard.log"
for _ in $(seq 150); do
    grep -q '^LoadGame(): on exit' "$WORK/xboard.log" 2>/dev/null && break
    sleep 0.2
done
grep -q '^LoadGame(): on exit' "$WORK/xboard.log" || fail "xboard did not finish loading: $(tail -5 "$WORK/xboard.log")"
# Its window is titled by the file it loaded.
window_matching 'back\.pgn$' >/dev/null
shot xboard-pgn-loaded
read_back=$(sed -n 's/^Parsed \([a-i][0-9]-[a-i][0-9]\) into \([a-i][0-9][a-i][0-9]\) .*/\2/p' "$WORK/xboard.log" | tr '\n' ' ')
[ "$read_back" = "g5g6 f9f8 d0e1 f8f9 f6e6 " ] || fail "xboard read the moves as: $read_back"
grep -q '^ForwardInner(5), current 0, forward 5' "$WORK/xboard.log" ||
    fail "xboard did not go to the game's end: $(grep ForwardInner "$WORK/xboard.log")"
if grep -E '^Parsed (AmbiguousMove|IllegalMove|BadMove)' "$WORK/xboard.log"; then
    fail "xboard could not read a move Zorvak wrote"
fi
echo "xboard pgn: screens in $SCREENS"
