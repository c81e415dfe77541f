#!/usr/bin/env bash
# The engine choice as a person makes it in the real window under a window
# manager: a damaged engine.sav is said and the defaults used; "Style/Full"
# and "Level/5" from the "Zorvak" menu by the keyboard are written to
# engine.sav and said in the pane; Zorvak then answers a move within the
# level's node budget; after a restart the choice is in force again.  Arguments: build dir, source dir.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
. "$2/tests/support/xvfb.bash"

# moves_played: the coordinate lines on standard output so far.
moves_played() { grep -cE '[A-I][0-9]-[A-I][0-9]$' "$WORK/out.txt" || true; }

start_display
start_window_manager openbox
printf 'style fast\nlevel 5\n' >engine.sav
start_app
xdotool windowactivate --sync "$MAIN" 2>/dev/null || xdotool windowfocus --sync "$MAIN"
settle
grep -q 'engine.sav, line 1: no search style is called "fast"' err.txt ||
    fail "the damaged engine.sav was not said"
pane_text | grep -q "Zorvak plays" && fail "the defaults were said as a choice"

# Zorvak > Style > Full, then Zorvak > Level > 5 (the fifth item).
xdotool key alt+z; settle; xdotool key s; settle; xdotool key f; settle
xdotool key alt+z; settle; xdotool key l; settle; xdotool key Right; settle
for _ in 1 2 3 4; do xdotool key Down; done
settle
shot level_menu
xdotool key Return
settle
[ "$(cat engine.sav)" = $'style full\nlevel 5' ] || fail "engine.sav holds: $(cat engine.sav)"
pane_text | grep -qF "Zorvak plays the full search, level 5." || fail "the pane does not say the choice"

# Zorvak plays black and answers red's first move.
xdotool key alt+b
settle
click_square 2 7 1
click_square 2 4 1
wait_line "H2-E2"
for _ in $(seq 200); do
    [ "$(moves_played)" -ge 2 ] && break
    sleep 0.1
done
[ "$(moves_played)" -ge 2 ] || fail "Zorvak did not answer H2-E2"
shot answered
# Its iterations were level 5's, within a budget of hundreds of nodes; the
# classic search passes 2000 nodes well before its least depth of 5.
# The engine panel lists them, one line an iteration.
NODES=$(copied_text main.engine_panel | grep -oP '[0-9]+(?=節點 )' || true)
[ -n "$NODES" ] || fail "the engine panel shows no iteration"
for n in $NODES; do [ "$n" -le 2000 ] || fail "an iteration of $n nodes at level 5"; done

# A restart finds the choice again.
kill "${PIDS[-1]}"
wait "${PIDS[-1]}" 2>/dev/null
start_app
xdotool windowactivate --sync "$MAIN" 2>/dev/null || xdotool windowfocus --sync "$MAIN"
settle
pane_text | grep -qF "Zorvak plays the full search, level 5." ||
    fail "the choice was not found again after a restart"
grep -q engine.sav err.txt && fail "the restart complained: $(cat err.txt)"
xdotool key alt+z; settle; xdotool key l; settle
shot level_menu_again
exit 0
