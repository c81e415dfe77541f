#!/usr/bin/env bash
# No work is lost by a stray key on the real window: Escape does not close
# it; the close box and New ask about an unsaved game, and Cancel keeps it;
# Save adds ".icc" to a bare name and asks before it replaces another file.
# The close box is the window manager's close request, sent by close_window.py.
# Arguments: build directory, source directory.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
. "$SRC/tests/support/xvfb.bash"
. "$SRC/tests/gui/rules_xvfb.bash"

start_display
start_app
APP_PID=${PIDS[-1]}
settle
moves H2-E2 H9-G7

# Escape on the window: it stays, and so does the game.
click "$MAIN" 650 100
xdotool key Escape
settle
xdotool search --onlyvisible --name '^Tavrin$' >/dev/null || fail "Escape closed the window"

# The close box asks; Cancel (Escape in the question) keeps the game.
python3 "$SRC/tests/gui/close_window.py" "$MAIN"
wait_window 'not saved'
shot close_question
xdotool key Escape
settle
kill -0 "$APP_PID" 2>/dev/null || fail "Cancel did not keep the program"
moves H0-G2

# New asks too; Cancel keeps the moves, "Save" saves under a bare name.
click_button 13
wait_window 'not saved'
xdotool key Escape
settle
shot new_cancelled
[ "$(list_ink new_cancelled)" -gt 20 ] || fail "Cancel on New lost the move list"
moves I9-H9
click_button 13
wait_window 'not saved'
xdotool key s
wait_window 'Save game'
chooser_enter first
wait_line "Save$WORK/first.icc"
settle
shot new_after_save
[ "$(list_ink new_after_save)" -eq 0 ] || fail "New after saving kept the list"
for m in H2-E2 H9-G7 H0-G2 I9-H9; do grep -q "$m" "$WORK/first.icc" || fail "first.icc lacks $m"; done

# Save over another existing file: asked; Cancel leaves it, Replace writes.
printf 'GAME\nSTART{\n}\n' >"$WORK/other.icc"
before=$(md5sum <"$WORK/other.icc")
moves B2-E2
xdotool key alt+s
wait_window 'Save game'
chooser_enter other.icc
wait_window 'Replace file'
xdotool key Escape
settle
[ "$(md5sum <"$WORK/other.icc")" = "$before" ] || fail "Cancel replaced other.icc"
[ "$(count_lines "Save$WORK/other.icc")" -eq 0 ] || fail "a cancelled save was written"
# Enter, the hasty key, is Cancel too: the question's default button.
xdotool key alt+s
wait_window 'Save game'
chooser_enter other.icc
wait_window 'Replace file'
shot replace_question
xdotool key Return
settle
[ "$(md5sum <"$WORK/other.icc")" = "$before" ] || fail "Enter replaced other.icc"
[ "$(count_lines "Save$WORK/other.icc")" -eq 0 ] || fail "Enter wrote the save"
xdotool key alt+s
wait_window 'Save game'
chooser_enter other.icc
wait_window 'Replace file'
xdotool key r
wait_line "Save$WORK/other.icc"
grep -q "B2-E2" "$WORK/other.icc" || fail "Replace did not write other.icc"

# Saved: the close box ends the program without a question.
python3 "$SRC/tests/gui/close_window.py" "$MAIN"
for i in $(seq 1 50); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$APP_PID" 2>/dev/null && fail "a saved game did not close"
echo "screenshots in $SCREENS"
