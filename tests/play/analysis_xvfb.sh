#!/usr/bin/env bash
# Following the engine's thinking in the engine panel, as a person does:
# while it searches for its move, each finished iteration adds a line (depth,
# score in pawns, seconds, nodes, nodes per second, the expected moves in
# Chinese notation) before the move is on the board; the message pane keeps
# the start and result lines.  After "New" in the middle of a search the
# panel is empty and no further line of the old position comes.
# Arguments: build directory, source directory.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
source "$2/tests/support/xvfb.bash"
start_display 1024x768

start_app

# The engine panel's text area less a few pixels at its sides, where the
# frame's shadow would count as text; the move list's, for whether a move is
# on it.
read -r px py pw ph < <(inner $(rect_of main.engine_panel))
PANE=$(geometry $((px + 3)) "$py" $((pw - 6)) "$ph")
PANE_HEIGHT=$ph
read -r mx my mw mh < <(inner $(rect_of main.move_list))
MOVES=$(geometry "$mx" "$my" "$mw" "$mh")

# text_rows PICTURE: the rows of text the panel shows in a window picture
# (runs of pixel rows with any dark pixel).
text_rows() {
  convert "$1" -crop "$PANE" +repage -colorspace gray -threshold 50% -negate \
    -scale "1x${PANE_HEIGHT}!" -depth 8 -compress none pgm:- | tr -s ' \n' '\n\n' |
    awk 'NR > 4 && NF { dark = ($1 > 0); if (dark && !prev) n++; prev = dark } END { print n + 0 }'
}
# moves_shown PICTURE: whether the move list shows any move.
moves_shown() {
  [ "$(convert "$1" -crop "$MOVES" +repage -fuzz 12% -fill white -opaque white -fill black +opaque white \
    -negate -format '%[fx:round(mean*w*h)]' info:)" != 0 ]
}
# wait_for_lines ROWS NAME: a window picture of the panel with at least ROWS
# rows of text, kept as SCREENS/NAME.png.
wait_for_lines() {
  for _ in $(seq 300); do
    settled_picture "$MAIN" "$WORK/$2.png"
    [ "$(text_rows "$WORK/$2.png")" -ge "$1" ] && { cp "$WORK/$2.png" "$SCREENS/$2.png"; return 0; }
    sleep 0.1
  done
  fail "the panel never showed $1 rows of text"
}
wait_saved_game() {
  for _ in $(seq 600); do
    [ -f temp.icc ] && [ ! -e temp.icc.part ] && return 0
    sleep 0.1
  done
  fail "the engine's search never ended (no temp.icc)"
}
ITERATION='^([0-9]+)層 \(([-+]?[0-9]+\.[0-9][0-9]|殺 [0-9]+ mate in [0-9]+|被殺 [0-9]+ mated in [0-9]+)\) [0-9]+\.[0-9]秒 ([0-9]+)節點 [0-9]+節點/秒 ([^ ]+)( [^ ]+)*$'
RESULT='^第[0-9]+步 (.+) \( *-?[0-9]+\) +[0-9]+秒 ([0-9]+)層$'
# check_lines PANE PANEL DEPTH: the pane's text in PANE opens with the start
# line of the depth setting DEPTH, and ends with the result line if there is
# one; the engine panel's text in PANEL holds lines of iterations from depth
# 3 on, one depth after the other, each with more nodes than the one before.
# Prints the depth and first move of the last
# iteration line, and the move (without blanks) and depth of the result line
# ("- 0" without one).
check_lines() {
  [ "$(head -1 "$1")" = "zorvak start thinking with depth=$3" ] || fail "no start line: $(cat "$1")"
  local depth=2 nodes=0 first="" line result="- 0"
  while IFS= read -r line; do
    [[ $line =~ $ITERATION ]] || fail "not an iteration line: $line"
    [ "${BASH_REMATCH[1]}" = $((depth + 1)) ] || fail "depth $((depth + 1)) expected: $line"
    [ "${BASH_REMATCH[3]}" -gt "$nodes" ] || fail "the nodes do not grow: $line"
    depth=${BASH_REMATCH[1]} nodes=${BASH_REMATCH[3]} first=${BASH_REMATCH[4]}
  done <"$2"
  grep -E "$ITERATION" "$1" && fail "iteration lines in the message pane"
  while IFS= read -r line; do
    if [[ $line =~ $RESULT ]]; then
      [ "$result" = "- 0" ] || fail "a second result line: $line"
      result="${BASH_REMATCH[1]// /} ${BASH_REMATCH[2]}"  # black's move has blanks
    fi
  done < <(tail -n +2 "$1")
  [ "$depth" -ge 5 ] || fail "no iteration line past depth $depth: $(cat "$2")"
  echo "$depth $first $result"
}
panel_text() { copied_text main.engine_panel; }
# new_game: "New", and "Don't save" for the game it replaces.
new_game() {
  click_button 13
  wait_window 'not saved'
  xdotool key d
  settle
}

# No thinking on the player's time: the pane then stays as the search left it.
click "$MAIN" $(left_end $(rect_of main.bgthink))
settle

# The engine plays red from the start.
xdotool mousemove --window "$MAIN" 700 450
xdotool key alt+r
# Three rows of iterations, while no move is on the board yet.
wait_for_lines 3 analysis-searching
moves_shown "$WORK/analysis-searching.png" && fail "the lines came only with the engine's move"
wait_saved_game
shot analysis-moved
pane_text >"$WORK/pane1.txt"
panel_text >"$WORK/panel1.txt"
echo "--- the pane and the engine panel after the engine's move:"
cat "$WORK/pane1.txt" "$WORK/panel1.txt"
read -r last first move depth < <(check_lines "$WORK/pane1.txt" "$WORK/panel1.txt" 8)
[ "$depth" -ge 8 ] || fail "no result line of depth 8 or more"
# The last iteration is the result's, or the one before when the time limit
# cut the result's short.
[ "$last" = "$depth" ] || [ "$last" = $((depth - 1)) ] ||
  fail "the last line is of depth $last, the result of depth $depth"
[ "$last" != "$depth" ] || [ "$first" = "$move" ] ||
  fail "the last line expects $first, the engine played $move"

# The engine plays black and may think ten seconds (at most twenty) about its
# reply.  "New" comes once it has shown a few iterations; then the pane's text
# is copied, which selects all of it, so the next message replaces it all.
# That is the result line alone when no line of the old game came after New.
xdotool key alt+n
new_game
for _ in $(seq 7); do click "$MAIN" $(right_end $(rect_of main.time)); done
xdotool mousemove --window "$MAIN" 700 450
xdotool key alt+b
settle
rm -f temp.icc
click_square 2 7
click_square 2 4
wait_output "H2-E2"
wait_for_lines 3 analysis-before-new
pane_text >"$WORK/pane2.txt"
panel_text >"$WORK/panel2.txt"
echo "--- the pane and the engine panel right before New during the search:"
cat "$WORK/pane2.txt" "$WORK/panel2.txt"
read -r shown _ move _ < <(check_lines "$WORK/pane2.txt" "$WORK/panel2.txt" 8)
[ "$move" = "-" ] || fail "the search ended before New: the test needs a longer one"
new_game
# New starts the pane afresh with its one line.
[ "$(pane_text)" = "新局 new game" ] || fail "New did not start the pane afresh"
wait_saved_game
settle
shot analysis-after-new
settled_picture "$MAIN" "$WORK/after-new.png"
moves_shown "$WORK/after-new.png" && fail "the search's move was played on the new game"
pane_text >"$WORK/pane3.txt"
panel_text >"$WORK/panel3.txt"
echo "--- the pane and the engine panel once the search has ended:"
cat "$WORK/pane3.txt" "$WORK/panel3.txt"
[ ! -s "$WORK/panel3.txt" ] || fail "iteration lines of the old game came after New"
[ "$(wc -l <"$WORK/pane3.txt")" = 1 ] || fail "not the result line alone"
[[ $(cat "$WORK/pane3.txt") =~ $RESULT ]] || fail "no result line"
depth=${BASH_REMATCH[2]}
# The search began depth shown + 2, so it finished shown + 1 after New.
[ "$depth" -ge $((shown + 2)) ] ||
  fail "the search ended at depth $depth, too soon after New (depth $shown) to tell"
echo "analysis: screens in $SCREENS"
