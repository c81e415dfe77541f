#!/usr/bin/env bash
# Sudden-death games of zorvak-engine against sjaakii and maxqi, four
# matches at once (10 s and 20 s a game, the xboard and the UCI dialect), to
# see that it never loses on time on a busy machine.  Each match's report
# goes to OUT/<name>.txt; the summary lists time losses and the least time
# left on Zorvak's clock.
# Usage: tools/clock_games.sh ENGINE GAMES OUT
set -uo pipefail
engine=$(realpath "$1")
games=$2
out=$3
match=$(dirname "$(realpath "$0")")/match
mkdir -p "$out"
run() {  # name tc dialect opponent
  "$match" -n "$games" --tc "$2" "$3:$engine" "xboard:$4" > "$out/$1.txt" 2>&1
}
run tc10-xboard-sjaakii 10 xboard /usr/games/sjaakii &
run tc10-uci-maxqi 10 uci /usr/games/maxqi &
run tc20-xboard-maxqi 20 xboard /usr/games/maxqi &
run tc20-uci-sjaakii 20 uci /usr/games/sjaakii &
wait
for f in "$out"/*.txt; do
  echo "== $(basename "$f" .txt): $(grep -c '^Game ' "$f") games"
  grep -E '^(Zorvak|Flags)|least left' "$f"
done
