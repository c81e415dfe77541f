# Games through the screen link against a board page in chromium: the page
# (web_board/) served from 127.0.0.1, fairy-stockfish answering at its own
# speed, zorvak reading the replies from the screen with Follow on and
# clicking its own moves.  Source it after xvfb.bash, xboard_game.bash and
# start_display.
#
#   start_page ENGINE SEED [MAX-PLIES]  the page with the engine playing
#                          ENGINE (red or black); PAGE is chromium's window
#                          (its moves logged with their times in PAGE_LOG)
#   setup_page READS       the link set up in the CLI dialog on the page,
#                          its board found by itself, READS the side read
#   game_over, stalled     the page's, for wait_plies N [SECONDS]
#   stop_game              zorvak and the page end
#   page_moves             the page's record (H2-E2 lines, "result R")
#   compare_page           every move of the page's record is zorvak's
#   zoom_page KEY          the page zoomed in chromium (ctrl+plus, ctrl+minus),
#   scroll_page            or scrolled, right after a click of zorvak's
#   found_again            how often zorvak found the board again

# The centres of the page's corner points in chromium's window: the canvas
# stands 12 pixels in below a 160-pixel header, its points 36 pixels further
# and 56 apart.
PAGE_X1=48 PAGE_Y1=208 PAGE_X2=$((48 + 8 * 56)) PAGE_Y2=$((208 + 9 * 56))

PAGES=0
start_page() {
  local port sandbox=()
  PAGES=$((PAGES + 1))
  PAGE_ENGINE=$1
  rm -f "$SCRATCH/port"
  run_bg python3 "$(dirname "${BASH_SOURCE[0]}")/web_board/serve.py" --port-file "$SCRATCH/port" \
    --engine "$1" --seed "$2" --max-plies "${3:-300}" ${PAGE_LOG:+--log "$PAGE_LOG"}
  for _ in $(seq 100); do [ -s "$SCRATCH/port" ] && break; sleep 0.1; done
  [ -s "$SCRATCH/port" ] || fail "the board page's server did not start"
  port=$(cat "$SCRATCH/port")
  PAGE_PIDS=("${PIDS[-1]}")
  PAGE_URL=http://127.0.0.1:$port
  # Chromium's sandbox cannot run as root; --test-type keeps it from
  # showing a bar over the page about that.
  [ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox --test-type)
  # A session of its own, so that its helper processes end with it.
  run_bg setsid chromium "${sandbox[@]}" --no-first-run --disable-background-networking \
    --disable-component-update --disable-sync --disable-gpu --disable-features=Translate \
    --user-data-dir="$SCRATCH/chromium-$PAGES" --window-position=800,10 --window-size=640,860 \
    --app="$PAGE_URL/" >"$SCRATCH/chromium.log" 2>&1
  PAGE_PIDS+=("${PIDS[-1]}")
  PAGE=$(window_matching "^Xiangqi Board Page\$")
  # The page has drawn its board once its first answer is in.
  for _ in $(seq 100); do curl_page /state >/dev/null && break; sleep 0.1; done
  sleep 1
}

# stop_game: zorvak, chromium with its helpers and the page's server end,
# for another game or before the scratch folder (chromium's profile in it)
# goes.
stop_game() {
  kill "$ZPID" "${PAGE_PIDS[@]}" 2>/dev/null || true
  kill -- "-${PAGE_PIDS[1]}" 2>/dev/null || true
  wait "$ZPID" "${PAGE_PIDS[@]}" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 -- "-${PAGE_PIDS[1]}" 2>/dev/null || return 0; sleep 0.1; done
  kill -KILL -- "-${PAGE_PIDS[1]}" 2>/dev/null || true
}

# curl_page PATH: the server's answer (python, as curl may be missing).
curl_page() {
  python3 -c 'import sys, urllib.request; sys.stdout.write(urllib.request.urlopen(sys.argv[1]).read().decode())' \
    "$PAGE_URL$1"
}

page_moves() { curl_page /moves; }
page_over() { page_moves | grep -q '^result '; }

setup_page() {
  printf 'Nobody\n0 0 100 100 0\n0 %d 0\n' "$1" >client.sav
  launch_zorvak
  setup_by_dialog "$PAGE" "$PAGE_X1" "$PAGE_Y1" "$PAGE_X2" "$PAGE_Y2" "$1"
}

# wait_plies (xboard_game.bash) waits for the page's game.
game_over() { page_over; }
stalled() {
  snap page-stalled
  fail "the game stopped at $(plies) plies; the page has: $(page_moves | tr '\n' ' ')"
}

# compare_page: zorvak's moves are the page's.  Both records grow while the
# game goes on, so each look takes zorvak's record, then the page's, then
# zorvak's again: every move zorvak had must be on the page, and every move
# on the page must be zorvak's by the second look, but for a reply it has
# still to read.  A game the page ended must end so in zorvak's record too.
compare_page() {
  local before theirs after over
  for _ in $(seq 50); do
    before=$(our_moves)
    theirs=$(page_moves)
    after=$(our_moves)
    over=$(grep '^result ' <<<"$theirs" || true)
    theirs=$(grep -v '^result ' <<<"$theirs" | tr '\n' ' ')
    if [ -n "$over" ]; then
      [ "$after" = "$theirs" ] && return 0
    elif [[ $theirs == "$before"* ]]; then
      [[ $after == "$theirs"* ]] && return 0
      [[ $theirs == "$after"* ]] && [ $(($(wc -w <<<"$theirs") - $(wc -w <<<"$after"))) -eq 1 ] && return 0
    fi
    sleep 0.1
  done
  fail "the page's game is not zorvak's: page [$theirs${over:+ $over}] zorvak [$after]"
}

# our_moves: zorvak's record, the moves of its standard output.
our_moves() { { grep -oE '[A-I][0-9]-[A-I][0-9]' "$WORK/out.txt" || true; } | tr '\n' ' '; }

# after_our_move COMMAND...: COMMAND run the moment zorvak has clicked its
# next move, as a person's action on the page: zorvak's next click then
# waits for the page's reply and two readings of it, which show the page
# as the action left it.  (An action during a click sends its second half
# to where the board was.)
after_our_move() {
  local start ours want
  want=$([ "$PAGE_ENGINE" = black ] && echo 1 || echo 0)
  start=$(plies)
  for _ in $(seq 1000); do
    ours=$(plies)
    if [ "$ours" -gt "$start" ] && [ $((ours % 2)) -eq "$want" ]; then
      "$@"
      xdotool mousemove 1430 895
      return 0
    fi
    sleep 0.01
  done
  fail "zorvak made no move to act on the page after"
}

# zoom_page KEY: the page zoomed in chromium (ctrl+plus, ctrl+minus);
# scroll_page: one notch of the mouse wheel over the page.
zoom_page() { after_our_move xdotool windowactivate --sync "$PAGE" key "$1"; }
scroll_page() { after_our_move xdotool mousemove --window "$PAGE" 280 400 click 5; }

found_again() { grep -c 'found again' "$WORK/err.txt" || true; }
