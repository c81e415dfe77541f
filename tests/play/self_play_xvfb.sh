#!/usr/bin/env bash
# Zorvak on both sides in the real window under a window manager: an old
# two-line engine.sav gives both sides its choice, the "Zorvak" menu's
# Level > Black gives black its own (kept in engine.sav); "Zorvak" in both
# side lists plays the game out to its end by itself, each side by its own
# choice, and then stops; the saved PGN names each side by its choice.  Then
# a side given back to the mouse while the engine thinks for it stops that
# search at once and keeps the game.  Arguments: build dir, source dir.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
. "$2/tests/support/xvfb.bash"

# moves_played: the coordinate lines on standard output so far.
moves_played() { grep -cE '[A-I][0-9]-[A-I][0-9]$' "$WORK/out.txt" || true; }

# status_has TEXT: waits until the status line holds TEXT; prints the line.
status_has() {
    local s
    for _ in $(seq 40); do
        s=$(status_text)
        [[ $s == *"$1"* ]] && { echo "$s"; return 0; }
        sleep 0.2
    done
    fail "the status line never said \"$1\" (it says \"$s\")"
}

# pick LIST KEY...: a side list opened, walked from the entry it shows by
# the keys (GUI, the parent, Zorvak, top down), the entry reached taken.
pick() {
    click_widget "$MAIN" "main.$1"
    sleep 0.3
    shift
    xdotool key "$@" Return
    settle
}

start_display 1024x768
start_window_manager openbox
printf 'style full\nlevel 1\n' >engine.sav
start_app
xdotool windowactivate --sync "$MAIN" 2>/dev/null || xdotool windowfocus --sync "$MAIN"
settle
pane_text | grep -qF "Zorvak plays the full search, level 1." || fail "the old engine.sav was not read"

# Zorvak > Level > Black > 3: the third item of black's own levels.
xdotool key alt+z; settle; xdotool key l; settle; xdotool key Right; settle
xdotool key b; settle; xdotool key Right; settle
xdotool key Down Down
settle
shot self_play_black_level
xdotool key Return
settle
[ "$(cat engine.sav)" = $'style full\nlevel 1\nblack-style full\nblack-level 3' ] ||
    fail "engine.sav holds: $(cat engine.sav)"
pane_text | grep -qF "Zorvak plays red with the full search, level 1, black with the full search, level 3." ||
    fail "the pane does not say both sides' choice"

# Both lists at "Zorvak": the game plays itself to its end.
pick red_choice Down Down
pick black_choice Down Down
for _ in $(seq 600); do
    grep -qE '^Result (1-0|0-1|0.5-0.5)' temp.icc 2>/dev/null && break
    sleep 0.2
done
RESULT=$(grep -oE '^Result (1-0|0-1|0.5-0.5)' temp.icc) || fail "the game did not end: $(moves_played) moves"
# temp.icc is written before the refresh that prints the last move's line.
SAVED=$(grep -v '^Result' temp.icc | grep -oE '[A-I][0-9]-[A-I][0-9]' | wc -l)
for _ in $(seq 50); do [ "$(moves_played)" -ge "$SAVED" ] && break; sleep 0.1; done
PLAYED=$(moves_played)
[ "$PLAYED" -eq "$SAVED" ] || fail "$PLAYED moves played, $SAVED in temp.icc"
echo "the game ended after $PLAYED moves: $RESULT"
[ "$PLAYED" -ge 2 ] || fail "only $PLAYED moves were played"
# Ended, it stays ended: no move and no search follows.
sleep 2
[ "$(moves_played)" -eq "$PLAYED" ] || fail "moves were played after the end"
s=$(status_text)
[[ $s == *"Zorvak thinks"* ]] && fail "the engine thinks after the end: \"$s\""
[[ $s == "紅勝"* || $s == "黑勝"* || $s == "和棋"* ]] || fail "the status line does not give the result: \"$s\""
# A mate is said as the result, not as one engine's loss.
pane=$(pane_text)
grep -qE '^zorvak is (checkmated|stalemated)$' <<<"$pane" && fail "the loser's words in self-play: $pane"
if [[ $s == *"checkmate"* ]]; then
    grep -qxE '(Red wins: black|Black wins: red) is checkmated' <<<"$pane" || fail "the mate is not said: $pane"
fi
# The engine panel names the side of the last search and its choice.
copied_text main.engine_panel | head -1 | grep -qE '^(紅 Red: Zorvak full 1|黑 Black: Zorvak full 3)$' ||
    fail "the engine panel does not say which side thought: $(copied_text main.engine_panel | head -1)"
shot self_play_ended

# Saved as PGN: each side named by its choice, the result as the window judged it.
xdotool key alt+s
wait_window 'Save game'
chooser_enter game.pgn
wait_saved "$WORK/game.pgn"
grep -qx '\[White "Zorvak full 1"\]' game.pgn || fail "red is not named by its choice: $(head -12 game.pgn)"
grep -qx '\[Black "Zorvak full 3"\]' game.pgn || fail "black is not named by its choice: $(head -12 game.pgn)"
grep -qx "\\[Result \"${RESULT#Result }\"\\]" game.pgn || fail "the PGN's result is not $RESULT: $(head -12 game.pgn)"

# Black searches classic and deep now; New starts the next game at once.
xdotool key alt+z; settle; xdotool key s; settle; xdotool key Right; settle
xdotool key b; settle; xdotool key Right; settle
xdotool key Return
settle
for _ in $(seq 7); do click "$MAIN" $(right_end $(rect_of main.depth)); done
BEFORE=$(moves_played)
click_button 13
s=$(status_has "Zorvak thinks for black (")
echo "thinking: $s"
[[ $s == "黑方走棋 Black to move  |  Zorvak thinks for black ("* ]] || fail "black's search said wrongly: \"$s\""
copied_text main.engine_panel | head -1 | grep -qx '黑 Black: Zorvak classic' ||
    fail "the engine panel does not name black's search"
shot self_play_black_thinks
# Black back to the mouse: its search stops at once, its move is not played,
# and the game waits for the person's move for black.
AT=$(moves_played)
[ "$AT" -eq $((BEFORE + 1)) ] || fail "$((AT - BEFORE)) moves in the new game before black's search"
pick black_choice Up Up
s=$(status_has "Set red zorvak")
[[ $s == "黑方走棋 Black to move  |  "* ]] || fail "the game did not stay at black's move: \"$s\""
sleep 2
[ "$(moves_played)" -eq "$AT" ] || fail "a move was played after black was given back"
s=$(status_text)
[[ $s == *"Zorvak thinks"* ]] && fail "the engine still thinks: \"$s\""
shot self_play_black_given_back
exit 0
