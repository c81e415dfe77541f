#!/usr/bin/env bash
# The outside client's setup dialog as a person uses it: another window
# titled "Kestrany" is on the desktop; "CLI" lists the windows and shows its
# picture; with "Set" on, two clicks on the picture mark the board corners
# and write client.sav; "DnD" and choosing a list line rewrite it.  A second
# run starts from a client.sav naming a window that is not there.
# Arguments: build directory, source directory.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
source "$2/tests/support/xvfb.bash"
start_display 1280x800

# The other program's window, far from where ours open.  Its client area
# lies one border pixel inside its frame.
run_bg xlogo -title Kestrany -geometry 300x320+900+300
KESTRANY=$(find_window Kestrany)
start_app
[ ! -e client.sav ] || fail "client.sav before any setup"

click_button 14  # "CLI"
wait_output "exit test"
DIALOG=$(find_window "client board setup")
grep -qx "test" out.txt || fail "no \"test\" line"
grep -qx "302 322" out.txt || fail "the frame size of the captured window is not reported"
[ ! -e client.sav ] || fail "opening the dialog wrote client.sav"

read -r DX DY < <(window_origin "$DIALOG")
read -r PX PY _ < <(rect_of client.picture)
read -r KX KY < <(window_origin "$KESTRANY")
shot setup-dialog
# The dialog took the picture's size, and the picture is the other window.
[ "$(xdotool getwindowgeometry --shell "$DIALOG" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' ')" = \
  "WIDTH=500 HEIGHT=330 " ] || fail "dialog not fitted to the 300x320 picture"
settled_picture "$KESTRANY" "$SCRATCH/kestrany.png"
convert "$SCREENS/setup-dialog.png" -crop "300x320+$((DX + PX))+$((DY + PY))" +repage "$SCRATCH/picture.png"
DIFF=$(compare -metric AE "$SCRATCH/kestrany.png" "$SCRATCH/picture.png" null: 2>&1 | awk '{print int($1)}' || true)
# Only the two corner marks (a ring with a cross each) may differ.
[ "$DIFF" -lt 250 ] || fail "the picture differs from the window in $DIFF pixels"

click "$DIALOG" $(left_end $(rect_of client.set))  # "Set"
click "$DIALOG" $((PX + 30)) $((PY + 40))
wait_output "0,0  31,41"
[ ! -e client.sav ] || fail "one corner wrote client.sav"
click "$DIALOG" $((PX + 270)) $((PY + 300))
wait_output "271,301  31,41"
[ "$(cat client.sav)" = $'Kestrany\n271 301 31 41 0\n0 1 0' ] || fail "client.sav after the corners: $(cat client.sav)"
# "Set" went off: a third click marks nothing.
click "$DIALOG" $((PX + 100)) $((PY + 200))
click "$DIALOG" $(left_end $(rect_of client.dnd))  # "DnD"
for _ in $(seq 100); do sed -n 2p client.sav | grep -q ' 1$' && break; sleep 0.1; done
[ "$(cat client.sav)" = $'Kestrany\n271 301 31 41 1\n0 1 0' ] || fail "client.sav after DnD: $(cat client.sav)"
[ "$(grep -c ',.*  .*,' out.txt)" = 2 ] || fail "a click with Set off marked a corner"
shot setup-corners

# Choosing the first line of the list makes its window the target.
read -r LX LY _ < <(rect_of client.window_list)
list_line() { echo "$((LX + 60)) $((LY + 8 + 18 * ($1 - 1)))"; }  # lines are 18 pixels apart
LINES_BEFORE=$(grep -cx test out.txt)
click "$DIALOG" $(list_line 1)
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
# list's first line ("Kestrany": our own windows are not listed) captures it.
# The saved drag mode is 2, which the "DnD" box shows as on.
kill "${PIDS[-1]}"
wait "${PIDS[-1]}" 2>/dev/null || true
printf 'Nobody\n1 2 3 4 2\n' >client.sav
start_app
click_button 14
wait_output "exit test"
DIALOG=$(find_window "client board setup")
# client.sav is read at start, before any "CLI".
tr '\n' '|' <out.txt | grep -qF '[Nobody]|1 2 3 4 2|test|exit test' || fail "loading trace"
[ "$(xdotool getwindowgeometry --shell "$DIALOG" | grep -E '^(WIDTH|HEIGHT)=' | tr '\n' ' ')" = \
  "WIDTH=500 HEIGHT=330 " ] || fail "the dialog changed size without a picture"
shot setup-no-target
click "$DIALOG" $(list_line 1)
wait_output "302 322"
for _ in $(seq 100); do [ "$(head -1 client.sav)" = Kestrany ] && break; sleep 0.1; done
[ "$(cat client.sav)" = $'Kestrany\n1 2 3 4 2\n0 1 0' ] || fail "client.sav after choosing: $(cat client.sav)"
# The box showed the saved drag mode: one click turns it off.
click "$DIALOG" $(left_end $(rect_of client.dnd))
for _ in $(seq 100); do sed -n 2p client.sav | grep -q ' 0$' && break; sleep 0.1; done
[ "$(cat client.sav)" = $'Kestrany\n1 2 3 4 0\n0 1 0' ] || fail "client.sav after DnD: $(cat client.sav)"
# A window larger than the screen's half: its picture is scaled down
# beside the list, and the dialog keeps a size that fits beside it.
xdotool windowsize "$KESTRANY" 900 760
settle
click_button 14
for _ in $(seq 100); do [ "$(grep -c '^902 762$' out.txt)" -gt 0 ] && break; sleep 0.1; done
grep -qx "902 762" out.txt || fail "the large window was not captured"
settle
shot setup-large
read -r W H < <(xdotool getwindowgeometry --shell "$DIALOG" | awk -F= '/^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print w, h}')
[ "$W" -le 600 ] && [ "$H" -le 460 ] || fail "the dialog grew to ${W}x${H} for a large window"
echo "setup dialog: chose \"$TITLE\"; a 900x760 window shown in ${W}x${H}; screens in $SCREENS"
