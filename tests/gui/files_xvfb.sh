#!/usr/bin/env bash
# Opens and saves awkward files through the real window's File menu: a FIFO
# and a link to /dev/zero are refused with an alert and the window goes on;
# a save that cannot be made leaves the old file and says why; a record
# longer than the history opens up to its end and the window says so.
# Arguments: build directory, source directory.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
. "$2/tests/support/xvfb.bash"

start_display
start_app
settle

click_square 2 7 1
click_square 2 4 1
wait_line "H2-E2"
xdotool key alt+s
wait_window 'Save game'
chooser_enter g.icc
wait_saved "$WORK/g.icc"
saved=$(md5sum <"$WORK/g.icc")

# Neither may hold the window: the next move on the board must come through.
mkfifo "$WORK/fifo.icc"
ln -s /dev/zero "$WORK/zero.icc"
for f in fifo.icc zero.icc; do
    xdotool key alt+o
    wait_window 'Open game'
    chooser_enter "$f"
    wait_line "Load$WORK/$f"
    settle
    shot "refused_${f%.icc}"
    xdotool key Return
    settle
done
grep -q "$WORK/fifo.icc: not a regular file" "$WORK/err.txt" || fail "no word on the FIFO"
grep -q "$WORK/zero.icc: not a regular file" "$WORK/err.txt" || fail "no word on /dev/zero"
click_square 9 7 1
click_square 7 6 1
wait_line "H9-G7"

# A save whose temporary file cannot be made: an alert, and g.icc as it was.
mkdir "$WORK/g.icc.part"
xdotool key alt+s
wait_window 'Save game'
chooser_enter g.icc
wait_line "Save$WORK/g.icc"
settle
shot failed_save
xdotool key Return
settle
[ "$(md5sum <"$WORK/g.icc")" = "$saved" ] || fail "a failed save changed g.icc"
rmdir "$WORK/g.icc.part"

# 1050 plies of knights going out and back.
{
    printf 'GAME\nSTART{\n'
    for ((p = 0; p < 1050; p += 4)); do
        printf '%d. B0-C2 B9-C7\n%d. C2-B0 C7-B9\n' $((p / 2 + 1)) $((p / 2 + 2))
    done
    printf '}\n'
} >"$WORK/long.icc"
# The first save was confirmed, the failed one not.
[ "$(pane_text | grep -c "Saved $WORK/g.icc")" -eq 1 ] || fail "the saves were told wrongly"
# H9-G7 was never saved: Open asks first; "Don't save" goes on to the chooser.
xdotool key alt+o
wait_window 'not saved'
xdotool key d
wait_window 'Open game'
chooser_enter long.icc
wait_line "Load$WORK/long.icc"
settle
shot long_record
[[ $(pane_text) == "新局 new game"*"only the first 1000 plies were read"* ]] ||
    fail "the window does not say the record was cut"
echo "screenshots in $SCREENS"
