#!/usr/bin/env bash
# A game filled to the history's limit in the real window: the parent brings
# it to one ply short, Zorvak (black) plays the last ply and then says the
# game is full instead of claiming it has no move; it keeps its side, the
# parent's next move is refused with the pane saying why, and temp.icc keeps
# all the moves; given red, the side to move, it says so again and neither
# searches nor gives up.  Arguments: build dir, source dir.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
. "$2/tests/support/xvfb.bash"
. "$2/tests/support/managed_app.bash"

FULL="棋局已滿: the game is full (1000 plies); save it, or start a new game"
coordinates() { grep -cE '^(exit send move)?[A-I][0-9]-[A-I][0-9]$' "$WORK/out.txt" || true; }

"$BUILD/zorvak-quiet-game" 999 >"$SCRATCH/moves.txt" || fail "no quiet game"
start_managed_app
# Low depth and time: the last ply needs no deep thought.
for _ in $(seq 3); do click "$MAIN" $(left_end $(rect_of main.depth)); done
cat "$SCRATCH/moves.txt" >&7
for _ in $(seq 900); do [ "$(coordinates)" -ge 999 ] && break; sleep 0.1; done
[ "$(coordinates)" -eq 999 ] || fail "$(coordinates) of the parent's 999 moves were played"

xdotool key alt+b
for _ in $(seq 600); do pane_text | grep -qxF "$FULL" && break; sleep 0.1; done
shot full_game
pane_text | grep -qxF "$FULL" || fail "the pane does not say the game is full: $(pane_text)"
[ "$(coordinates)" -eq 1000 ] || fail "Zorvak did not play the last ply: $(coordinates) moves"
pane_text | grep -qF "no zorvak" && fail "the engine claims it has no move: $(pane_text)"
[ "$(grep -cxF "$FULL" <<<"$(pane_text)")" -eq 1 ] || fail "said more than once: $(pane_text)"
grep -qE '^第1000步 ' <<<"$(pane_text)" || fail "no result line for ply 1000: $(pane_text)"
# Said once: no message follows (one would take the place of the pane's
# text, which reading it has selected); the engine keeps black.
sleep 2.5
grep -qE '^第1000步 ' <<<"$(pane_text)" || fail "said again: $(pane_text)"
grep -qxF 'Set no zorvak' <<<"$(pane_text)" && fail "the engine gave up its side"
s=$(status_text)
[[ $s == *"Zorvak thinks"* ]] && fail "the engine thinks in the full game: \"$s\""

# The parent's move at the limit: refused by the protocol's own reply, the
# pane says why, nothing is lost.  (Reading the pane selects its text, which
# the next message replaces: the pane then holds that message alone.)
pane_text >/dev/null
printf 'A3-A4\n' >&7
wait_output "Error Move A3-A4"
for _ in $(seq 50); do [ "$(pane_text)" = "$FULL" ] && break; sleep 0.1; done
[ "$(pane_text)" = "$FULL" ] || fail "the refused parent move is not explained: $(pane_text)"
[ "$(coordinates)" -eq 1000 ] || fail "a move was played past the limit"
for _ in $(seq 50); do [ -f temp.icc ] && break; sleep 0.1; done
plies=$(grep -oE '^[0-9]+\. ' temp.icc | wc -l)
[ "$plies" -eq 500 ] || fail "temp.icc holds $plies move pairs, not 500"

# Zorvak given red, the side to move: it says the game is full again, and
# neither searches nor gives up its side.
pane_text >/dev/null
xdotool key alt+r
for _ in $(seq 50); do pane_text | grep -qxF "$FULL" && break; sleep 0.1; done
pane=$(pane_text)
grep -qxF "$FULL" <<<"$pane" || fail "red's engine does not say the game is full: $pane"
grep -qE 'no zorvak|Set no zorvak' <<<"$pane" && fail "red's engine claims it has no move: $pane"
sleep 2.5
s=$(status_text)
[[ $s == *"Zorvak thinks"* ]] && fail "the engine thinks in the full game: \"$s\""
[ "$(coordinates)" -eq 1000 ] || fail "a move was played past the limit"
exit 0
