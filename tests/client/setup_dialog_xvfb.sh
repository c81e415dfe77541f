#!/usr/bin/env bash
# The outside client's setup dialog as a person uses it: another window
# titled "Kestrany" is on the desktop; "CLI" lists the windows and shows its
# picture; with "Set" on, two clicks on the picture mark the board corners
# and write client.sav; "DnD" and choosing a list line rewrite it.  A second
# run starts from a client.sav naming a window that is not there.
# Arguments: build directory, source directory.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
source "$2/tests/client/xvfb_helpers.bash"
start_display 1280x800

# The other program's window, far from where ours open.  Its client area
# lies one border pixel inside its frame.
run_bg xlogo -title Kestrany -geometry 300x320+900+300
KESTRANY=$(find_window Kestrany)
run_bg "$BUILD/zorvak" >"$WORK/out.txt" 2>"$WORK/err.txt"
MAIN=$(find_window Tavrin)
[ ! -e client.sav ] || fail "client.sav before any setup"

click "$MAIN" 582 481  # "CLI"
wait_output "exit test"
DIALOG=$(find_window "client board setup")
grep -qx "test" out.txt || fail "no \"test\" line"
grep -qx "302 322" out.txt || fail "the frame size of the captured window is not reported"
[ ! -e client.sav ] || fail "opening the dialog wrote client.sav"

read -r DX DY < <(window_origin "$DIALOG")
read -r KX KY < <(window_origin "$KESTRANY")
shot setup-dialog
# The dialog took the picture's size, and the picture is the other window.
[ "$(xdotool getwindowgeometry --shell "$DIALOG" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' ')" = \
  "WIDTH=500 HEIGHT=320 " ] || fail "dialog not fitted to the 300x320 picture"
settled_picture "$KESTRANY" "$WORK/kestrany.png"
convert "$BUILD/screens/setup-dialog.png" -crop "300x320+$((DX + 200))+$DY" +repage "$WORK/picture.png"
DIFF=$(compare -metric AE "$WORK/kestrany.png" "$WORK/picture.png" null: 2>&1 | awk '{print int($1)}' || true)
# Only the two corner marks may differ.
[ "$DIFF" -lt 60 ] || fail "the picture differs from the window in $DIFF pixels"

click "$DIALOG" 6 8  # "Set"
click "$DIALOG" 230 40
wait_output "0,0  31,41"
[ ! -e client.sav ] || fail "one corner wrote client.sav"
click "$DIALOG" 470 300
wait_output "271,301  31,41"
[ "$(cat client.sav)" = $'Kestrany\n271 301 31 41 0' ] || fail "client.sav after the corners: $(cat client.sav)"
# "Set" went off: a third click marks nothing.
click "$DIALOG" 300 200
click "$DIALOG" 5 21  # "DnD"
for _ in $(seq 100); do grep -q ' 1$' client.sav && break; sleep 0.1; done
[ "$(cat client.sav)" = $'Kestrany\n271 301 31 41 1' ] || fail "client.sav after DnD: $(cat client.sav)"
[ "$(grep -c ',.*  .*,' out.txt)" = 2 ] || fail "a click with Set off marked a corner"
shot setup-corners

# Choosing the first line of the list makes its window the target.
LINES_BEFORE=$(grep -cx test out.txt)
click "$DIALOG" 60 38
for _ in $(seq 300); do
  [ "$(grep -cx test out.txt)" -gt "$LINES_BEFORE" ] && grep -q 'exit test.*exit test' <(tr '\n' ' ' <out.txt) && break
  sleep 0.1
done
for _ in $(seq 100); do [ "$(head -1 client.sav)" != Kestrany ] && break; sleep 0.1; done
TITLE=$(head -1 client.sav)
[ "$(sed -n 2p client.sav)" = "271 301 31 41 1" ] || fail "choosing a window changed the numbers"
[ -n "$(xdotool search --onlyvisible --name "^$TITLE\$")" ] || fail "\"$TITLE\" is no window's title"
shot setup-chosen

# A second run: the saved target is absent, so no picture; choosing the
# list's second line ("Kestrany", below our own main window) captures it.
# The saved drag mode is 2, which the "DnD" box shows as on.
kill "${PIDS[-1]}"
wait "${PIDS[-1]}" 2>/dev/null || true
printf 'Nobody\n1 2 3 4 2\n' >client.sav
run_bg "$BUILD/zorvak" >"$WORK/out.txt" 2>"$WORK/err.txt"
MAIN=$(find_window Tavrin)
click "$MAIN" 582 481
wait_output "exit test"
DIALOG=$(find_window "client board setup")
tr '\n' '|' <out.txt | grep -qF 'test|[Nobody]|1 2 3 4 2|exit test' || fail "loading trace"
[ "$(xdotool getwindowgeometry --shell "$DIALOG" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' ')" = \
  "WIDTH=500 HEIGHT=300 " ] || fail "the dialog changed size without a picture"
shot setup-no-target
click "$DIALOG" 60 56
wait_output "302 322"
for _ in $(seq 100); do [ "$(head -1 client.sav)" = Kestrany ] && break; sleep 0.1; done
[ "$(cat client.sav)" = $'Kestrany\n1 2 3 4 2' ] || fail "client.sav after choosing: $(cat client.sav)"
# The box showed the saved drag mode: one click turns it off.
click "$DIALOG" 5 21
for _ in $(seq 100); do grep -q ' 0$' client.sav && break; sleep 0.1; done
[ "$(cat client.sav)" = $'Kestrany\n1 2 3 4 0' ] || fail "client.sav after DnD: $(cat client.sav)"
echo "setup dialog: chose \"$TITLE\"; screens in $BUILD/screens"
