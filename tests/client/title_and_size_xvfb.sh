#!/usr/bin/env bash
# The outside client's window as the desktop may have it: a title with a
# line end in it, and a window far larger than the screen.  The title is
# listed, saved and found again in one form, with client.sav keeping its two
# lines; the picture of the large window is the part on the screen, so the
# dialog neither fails nor takes gigabytes.
# Arguments: build directory, source directory.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
source "$2/tests/support/xvfb.bash"
start_display 1280x800
# The other programs give up at once when the server does not answer yet.
for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

# Peak memory of process PID in MB.
peak_mb() { awk '/^VmHWM:/ {print int($2 / 1024)}' "/proc/$1/status"; }

open_setup() {
  start_app
  ZORVAK=${PIDS[-1]}
  click_button 14  # "CLI"
  wait_output "exit test"
  DIALOG=$(find_window "client board setup")
}

stop_zorvak() {
  kill "$ZORVAK"
  wait "$ZORVAK" 2>/dev/null || true
}

# A title with a line end, saved as the list shows it ("?" for the line
# end) by an earlier run: the window is found and captured.
run_bg xlogo -title $'Board\n1 2 3 4 1' -geometry 300x320+900+300 2>/dev/null
window_matching '^Board' >/dev/null
printf 'Board?1 2 3 4 1\n20 40 420 490 0\n' >client.sav
open_setup
grep -qx '\[Board?1 2 3 4 1\]' out.txt || fail "the title read from client.sav"
wait_output "302 322"  # the frame's size: the window was captured
click "$DIALOG" $(left_end $(rect_of client.dnd))  # "DnD" rewrites client.sav
for _ in $(seq 100); do [ "$(sed -n 2p client.sav)" = "20 40 420 490 1" ] && break; sleep 0.1; done
[ "$(head -2 client.sav)" = $'Board?1 2 3 4 1\n20 40 420 490 1' ] && [ "$(wc -l <client.sav)" = 3 ] ||
  fail "client.sav after DnD: $(cat -A client.sav)"
shot title-with-line-end
stop_zorvak
kill "${PIDS[-2]}"

# A window of 16000 x 16000 pixels on a screen of 1280 x 800.
run_bg xlogo -title Huge -geometry 16000x16000+0+0 2>/dev/null
find_window Huge >/dev/null
printf 'Huge\n20 40 420 490 0\n' >client.sav
open_setup
grep -q '^16[0-9][0-9][0-9] 16[0-9][0-9][0-9]$' out.txt || fail "the large window was not captured"
read -r W H < <(xdotool getwindowgeometry --shell "$DIALOG" |
  awk -F= '/^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print w, h}')
[ "$W" -le $((1280 + 200)) ] && [ "$H" -le 800 ] || fail "the dialog is ${W}x$H"
PEAK=$(peak_mb "$ZORVAK")
# The whole client area would be 16000 * 16000 * 7 bytes: 1.7 GB.
[ "$PEAK" -lt 800 ] || fail "the capture took $PEAK MB"
kill -0 "$ZORVAK" || fail "the program ended"
shot huge-window
stop_zorvak
echo "title and size: the large window's capture peaked at $PEAK MB; screens in $BUILD/screens"
