#!/usr/bin/env bash
# The status line through a game against the engine, read as a person reads
# it (selected and copied): whose move it is, what the engine does while it
# thinks and while it ponders, and why a click was not taken.  Then the
# message pane, filled past its height, shows a scrollbar and scrolls back
# with the wheel.
# Arguments: build directory, source directory.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
source "$2/tests/support/xvfb.bash"
start_display 1024x768
start_app
settle

# status_has TEXT: waits until the status line holds TEXT; prints the line.
status_has() {
  local s
  for _ in $(seq 40); do
    s=$(status_text)
    [[ $s == *"$1"* ]] && { echo "$s"; return 0; }
  done
  fail "the status line never said \"$1\" (it says \"$s\")"
}

s=$(status_text)
[ "$s" = "紅方走棋 Red to move" ] || fail "at start the status line says \"$s\""
click_square 2 7
click_square 2 4
wait_line "H2-E2"
s=$(status_has "黑方走棋 Black to move")
[[ $s != *Zorvak* ]] || fail "no engine plays, yet the status says \"$s\""

# Zorvak takes black and may think ten seconds: the line says so, and a
# click on the board meanwhile is refused with the reason.
for _ in $(seq 7); do click "$MAIN" $(right_end $(rect_of main.time)); done
xdotool key alt+b
s=$(status_has "Zorvak thinks (")
echo "thinking: $s"
[[ $s == "黑方走棋 Black to move  |  Zorvak thinks ("* ]] || fail "the side to move is not first: \"$s\""
click_square 9 1
s=$(status_has "wait for the engine's move")
[[ $s == *"輪到 Zorvak: wait for the engine's move" ]] || fail "the refusal is not said: \"$s\""
# By now an iteration has ended: its depth and best move are shown.
[[ $s =~ Zorvak\ thinks\ \(depth\ [0-9]+,\ best\ [^,]+,\ [0-9]+\ s\) ]] ||
  fail "no depth and best move while thinking: \"$s\""
shot status-thinking
click_button 9  # "@square": play the best move found so far
s=$(status_has "Zorvak ponders on ")
echo "pondering: $s"
[[ $s == "紅方走棋 Red to move  |  Zorvak ponders on "* ]] || fail "pondering said wrongly: \"$s\""
[[ $s == *"|  第2步 "* ]] || fail "the engine's result line is not the last word: \"$s\""

# Saved as PGN: the engine's name for its side, the date, and its move's
# score, depth and seconds in xboard's form.
xdotool key alt+s
wait_window 'Save game'
chooser_enter game.pgn
wait_saved "$WORK/game.pgn"
cat "$WORK/game.pgn"
grep -qx '\[White "?"\]' "$WORK/game.pgn" || fail "the person's side is named"
grep -qx '\[Black "Zorvak"\]' "$WORK/game.pgn" || fail "the engine's side is not named"
grep -qx "\\[Date \"$(date +%Y.%m.%d)\"\\]" "$WORK/game.pgn" || fail "no date of the game"
grep -qE '^1\. h2-e2 [a-i][0-9]-[a-i][0-9] \{[+-][0-9]+\.[0-9]{2}/[0-9]+ [0-9]+\.[0-9]\}' \
  "$WORK/game.pgn" || fail "the engine's move has no score, depth and time"

# Back two moves, a click on a red piece: against the engine the game goes
# on from its end, and the line says why the board jumped there.
click_button 5
click_button 5
click_square 0 1
s=$(status_has "moves go in at the end of the game")
shot status-at-end-only

# A click on black's piece with red to move: refused, and said.  Said often
# enough, the lines fill the pane past its height.  No thinking on red's
# time, so the pane keeps still for its pictures.
click "$MAIN" $(left_end $(rect_of main.bgthink))
for _ in $(seq 14); do click_square 9 1; done
settle
status_has "that piece is not of the side to move" >/dev/null
# away: the pointer rests on the panel's empty middle, where no tooltip is.
away() { xdotool mousemove --window "$MAIN" 700 300; sleep 0.6; }
away
read -r px py pw ph < <(inner $(rect_of main.message_pane))
BAR=$(geometry $((px + pw - 16)) "$py" 14 "$ph")
TEXT=$(geometry "$px" "$py" $((pw - 18)) "$ph")
settled_picture "$MAIN" "$WORK/pane-end.png"
cp "$WORK/pane-end.png" "$SCREENS/status-pane-full.png"
# The scrollbar stands at the pane's right side: its slider is drawn there,
# not plain text background.
grey=$(convert "$WORK/pane-end.png" -crop "$BAR" +repage -fuzz 5% -fill black +opaque white \
  -fill white -opaque white -negate -format '%[fx:round(mean*w*h)]' info:)
[ "$grey" -gt 200 ] || fail "no scrollbar beside the full pane ($grey pixels)"
# The wheel over the pane shows earlier lines: the text changes, the new
# game's first line comes back into view at the top.
# shellcheck disable=SC2046
xdotool mousemove --window "$MAIN" $(centre $(rect_of main.message_pane))
for _ in $(seq 10); do xdotool click 4; done
away  # no tooltip over the pane in its pictures
settled_picture "$MAIN" "$WORK/pane-top.png"
cp "$WORK/pane-top.png" "$SCREENS/status-pane-scrolled.png"
[ "$(differing_pixels "$WORK/pane-end.png" "$WORK/pane-top.png" "$TEXT")" -gt 500 ] ||
  fail "the wheel did not scroll the pane"
# shellcheck disable=SC2046
xdotool mousemove --window "$MAIN" $(centre $(rect_of main.message_pane))
for _ in $(seq 10); do xdotool click 5; done
away
settled_picture "$MAIN" "$WORK/pane-end-again.png"
[ "$(differing_pixels "$WORK/pane-end.png" "$WORK/pane-end-again.png" "$TEXT")" = 0 ] ||
  fail "the wheel down did not bring the last lines back"

# Zorvak takes red: the board turns by itself, black at the bottom; the
# turn button still turns it back.  Red's rook on a0 shows where it stands.
xdotool key alt+r
away
shot status-turned
[ "$(near_colour status-turned red $(cell_of main 0 0 0))" -gt 100 ] || fail "the board did not turn for black"
[ "$(near_colour status-turned red $(cell_of main 0 0 1))" -lt 20 ] || fail "red's rook is still at the bottom"
click_button 8
away
shot status-turned-back
[ "$(near_colour status-turned-back red $(cell_of main 0 0 1))" -gt 100 ] || fail "the turn button did not turn it back"
echo "status: screens in $SCREENS"
