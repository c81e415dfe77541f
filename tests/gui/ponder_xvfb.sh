#!/usr/bin/env bash
# Thinking on the opponent's time answers only the position it searched.
# Red is the parent's, black the engine's (depth 5, time 0, "BGthink" on).
# After the engine's first move it ponders on the reply it expects; the
# window then goes back to the start (the first button) and the parent plays
# that reply there.  It is the expected move but not after the searched
# moves: the engine must search afresh and answer with a move of the game.
# Arguments: build directory, source directory.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
. "$SRC/tests/support/xvfb.bash"
. "$SRC/tests/gui/rules_xvfb.bash"

# h2e2 -> H2-E2
coordinate() { echo "$1" | tr 'a-i' 'A-I' | sed -E 's/^(..)(..)$/\1-\2/'; }
# The engine's choice for a position, searched as the window searches it.
reference() {  # moves...
    mkdir -p "$WORK/reference"
    (cd "$WORK/reference" && printf 'position startpos moves %s\ngo depth 5\nquit\n' "$*" |
        "$BUILD/zorvak-engine" | grep '^bestmove')
}

start_display
start_app
settle
lower_counter depth 3
lower_counter time 3
pick_side 0 1
pick_side 1 2

read -r _ first _ guess < <(reference b2e2)
[ -n "$guess" ] || fail "the engine expects no reply after b2e2 $first"
echo "B2-E2" >&7
wait_line "OK moved"
wait_output "$(coordinate "$first")"
settle

# Back to the start; the expected reply is also a move there.
click_button 4
settle
echo "$(coordinate "$guess")" >&7
wait_output "$(coordinate "$guess")"
for i in $(seq 1 100); do
    [ "$(grep -c 'exit send move' "$WORK/out.txt")" -ge 2 ] && break
    sleep 0.1
done
answer=$(grep -o 'exit send move[A-I][0-9]-[A-I][0-9]' "$WORK/out.txt" | sed -n 2p)
[ -n "$answer" ] || fail "the engine did not answer the reply played at the start"
answer=$(echo "${answer#exit send move}" | tr 'A-I' 'a-i' | tr -d -)
# Searched afresh, the answer is the one the engine gives that position.
read -r _ expected _ < <(reference "$guess")
[ "$answer" = "$expected" ] || fail "the engine answered $answer, not its $expected after $guess"
grep -q 'send move case 1' "$WORK/out.txt" && fail "a prepared answer was played"
shot ponder_elsewhere
echo "screenshots in $SCREENS"
