#!/usr/bin/env bash
# Paste FEN with large texts on the clipboard, held by another program
# (xclip), under a window manager: texts past the bound (one sent whole,
# megabytes sent in pieces) are refused with a message and the window goes
# on; a FEN held by that program is then pasted.
# Arguments: build directory, source directory.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
. "$2/tests/support/xvfb.bash"

start_display
run_bg openbox
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
# Announced is not yet ready: a window mapped at once may stay unmanaged.
sleep 1
start_app
APP=${PIDS[-1]}
xdotool windowactivate --sync "$MAIN" 2>/dev/null || xdotool windowfocus --sync "$MAIN"
settle

# own_clipboard BYTES-FROM-STDIN: xclip holds the text until another
# program takes the clipboard.
own_clipboard() { xclip -selection clipboard -i -quiet >/dev/null 2>&1 & PIDS+=("$!"); sleep 0.5; }

n=0
for size in 70000 2000000 20000000; do
    head -c "$size" /dev/zero | tr '\0' 'A' | own_clipboard
    xdotool key ctrl+v
    n=$((n + 1))
    for _ in $(seq 100); do
        [ "$(grep -c 'Not pasted: the clipboard holds more than 64 KB of text' "$WORK/err.txt")" -ge $n ] && break
        sleep 0.1
    done
    [ "$(grep -c 'Not pasted: the clipboard holds more than 64 KB of text' "$WORK/err.txt")" -ge $n ] ||
        fail "no refusal of $size bytes"
    kill -0 "$APP" 2>/dev/null || fail "the window ended on $size bytes"
    shot "clipboard_$size"
    xdotool key Return
    settle
    xdotool windowactivate --sync "$MAIN" 2>/dev/null || xdotool windowfocus --sync "$MAIN"
done

printf 'rnbakabnr/9/1c5c1/p1p1p1p1p/9/9/P1P1P1P1P/1C2C4/9/RNBAKABNR b - - 0 1\n' | own_clipboard
xdotool key ctrl+v
settle
click_square 9 7 1  # black's knight: only the pasted position lets it go
click_square 7 6 1
wait_line "H9-G7"
echo "screenshots in $SCREENS"
