#!/usr/bin/env bash
# Analysis mode as a person uses it: "A" makes Zorvak study the position
# shown without playing; the engine panel fills with its lines and the
# status line names its best move.  A step back shows another position, and
# the analysis starts again there (the other side's moves first).  "A" ends
# it; nothing was played on the game.
# Arguments: build directory, source directory.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
source "$2/tests/support/xvfb.bash"
source "$2/tests/gui/rules_xvfb.bash"
start_display 1024x768
start_app
settle
moves H2-E2 H9-G7

# first_mover: "red" or "black", by the first move of the panel's last line
# (red's moves name their files in Chinese numerals, black's in digits).
first_mover() {
  local line
  line=$(copied_text main.engine_panel | tail -1)
  [[ $line =~ 節點/秒\ ([^ ]+) ]] || { echo none; return; }
  if [[ ${BASH_REMATCH[1]} =~ [一二三四五六七八九] ]]; then echo red; else echo black; fi
}
# wait_mover SIDE: until the panel's lines begin with SIDE's moves.
wait_mover() {
  for _ in $(seq 60); do
    [ "$(first_mover)" = "$1" ] && return 0
    sleep 0.2
  done
  fail "the engine panel never showed $1's moves: $(copied_text main.engine_panel)"
}

click_widget "$MAIN" main.board 3  # the keyboard to the window, nothing selected
xdotool key a
wait_mover red
s=$(status_text)
[[ $s =~ Zorvak\ analyses\ \(depth\ [0-9]+,\ best\ [^,]+,\ [^\)]+\) ]] || fail "the status line says \"$s\""
shot analyse-red

# One move back: black to move in the position shown; the analysis follows.
click_button 5
wait_mover black
shot analyse-black
s=$(status_text)
[[ $s == "黑方走棋 Black to move  |  Zorvak analyses"* ]] || fail "the status line says \"$s\""

# Off again: the engine stops, and the game is as it was, nothing played.
xdotool key a
for _ in $(seq 50); do
  [[ $(status_text) != *analyses* ]] && break
  sleep 0.2
done
[[ $(status_text) != *analyses* ]] || fail "the analysis did not end"
[ "$(grep -c 'exit send move' "$WORK/out.txt" || true)" = 0 ] || fail "the analysis played a move"
[[ $(pane_text) == *"分析 Analysis ended"* ]] || fail "the end of the analysis is not said"
echo "analyse: screens in $SCREENS"
