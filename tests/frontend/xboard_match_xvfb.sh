#!/usr/bin/env bash
# xboard plays one game between zorvak-engine and maxqi at 20 seconds per
# side, under a virtual display, and saves it.  The game must end as games
# end -- mate, stalemate, a repetition or xboard's draw adjudication -- and
# not by an illegal move, a lost clock or a dead engine; zorvak-engine must
# not have refused a single command.
set -uo pipefail
BUILD=$1
SRC=$2
ENGINE="$BUILD/zorvak-engine"
XBOARD=/usr/games/xboard
MAXQI=/usr/games/maxqi
. "$SRC/tests/support/xvfb.bash"

# The saved game and the end of xboard's log say what went wrong.
show_game() {
    echo "--- saved game:" >&2
    cat "$WORK/game.pgn" >&2 2>/dev/null
    echo "--- end of xboard's log:" >&2
    tail -40 "$WORK/debug.txt" >&2 2>/dev/null
}
lost() {
    show_game
    fail "$@"
}

for p in "$XBOARD" "$MAXQI" "$ENGINE"; do
    [ -x "$p" ] || fail "$p is missing (tools/install-deps.sh installs xboard and fairymax)"
done
start_display

# The engines start in the scratch directory, so the book files land there.
timeout 150 "$XBOARD" -saveSettingsFile "$SCRATCH/xboardrc" -variant xiangqi -mg 1 -tc 0:20 -inc 0 \
    -fcp "$ENGINE" -fd "$WORK" -scp "$MAXQI" -sd "$WORK" \
    -adjudicateDrawMoves 150 -saveGameFile "$WORK/game.pgn" -xexit \
    -debug -nameOfDebugFile "$WORK/debug.txt" >"$WORK/xboard.txt" 2>&1
status=$?
[ "$status" -eq 0 ] || lost "xboard ended with status $status"
[ -s "$WORK/game.pgn" ] || lost "no game was saved"

grep -q '^\[White "Zorvak"\]' "$WORK/game.pgn" || lost "Zorvak did not play red"
result=$(sed -n 's/^\[Result "\(.*\)"\]$/\1/p' "$WORK/game.pgn")
case "$result" in
    1-0 | 0-1 | 1/2-1/2) ;;
    *) lost "the game has no result: '$result'" ;;
esac
# The comment before the result says how the game ended.
ending=$(tr '\n' ' ' <"$WORK/game.pgn" | grep -o '{[^}]*} *\(1-0\|0-1\|1/2-1/2\) *$')
[ -n "$ending" ] || lost "the game does not say how it ended"
if echo "$ending" | grep -qiE 'time|flag|illegal|invalid|crash|forfeit|disconnect|exit|resign'; then
    lost "the game ended badly: $ending"
fi
moves=$(grep -c '<first : move ' "$WORK/debug.txt")
[ "$moves" -ge 5 ] || lost "Zorvak made only $moves moves"
if grep -E '<first : (Error|Illegal move|tellusererror)' "$WORK/debug.txt"; then
    lost "zorvak-engine refused a command of xboard"
fi
echo "xboard game: $result after $moves moves of Zorvak: $ending"
