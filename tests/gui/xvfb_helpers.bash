# Helpers for the tests that drive the real window program under Xvfb as a
# person would: start it in a scratch directory, click at window pixels,
# type into dialogs, wait for its console lines, look at screenshots.
# Sourced by tests/gui/*_xvfb.sh with BUILD and SRC set.

WORK=$(mktemp -d /tmp/zorvak-xvfb-XXXXXX)
ARTIFACTS="$BUILD/artifacts"
mkdir -p "$ARTIFACTS"
XVFB_PID=""
APP_PID=""

cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "--- console of the program:" >&2
    cat "$WORK/out.txt" >&2 2>/dev/null || true
    shot "failure" || true
    exit 1
}

start_display() {
    local n
    for n in $(seq 91 140); do
        [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
        XVFB_PID=$!
        export DISPLAY=":$n"
        local i
        for i in $(seq 1 100); do
            xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
            kill -0 "$XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
    done
    echo "no virtual display could be started" >&2
    exit 1
}

# Starts zorvak in the scratch directory; WID is its main window.
start_app() {
    cd "$WORK"
    # Standard input stays open (the end of input ends the program): a fifo
    # held open for reading and writing by this shell.
    mkfifo "$WORK/stdin"
    exec 3<>"$WORK/stdin"
    "$BUILD/zorvak" >"$WORK/out.txt" 2>"$WORK/err.txt" <&3 &
    APP_PID=$!
    WID=$(timeout 30 xdotool search --sync --onlyvisible --name '^Tavrin$' | head -1)
    [ -n "$WID" ] || fail "the main window did not appear"
}

# Pixel of a board square's centre in window coordinates (the board widget
# sits at 2,30; cells at 6 + 42 sc, 6 + trunc(41.5 sr); pieces 40 wide).
square_xy() {  # row col flip
    local row=$1 col=$2 flip=$3 sc sr
    if [ "$flip" -eq 1 ]; then sc=$col; sr=$((9 - row)); else sc=$((8 - col)); sr=$row; fi
    echo "$((2 + 6 + 42 * sc + 20)) $((30 + 6 + (83 * sr) / 2 + 20))"
}

click_at() {  # x y in window coordinates
    xdotool mousemove --window "$WID" "$1" "$2" click 1
}

# Bottom-row command button j (4 .. 15) at x = 40 j + 2, y 465, 40 x 33.
click_button() { click_at $((40 * $1 + 2 + 20)) $((465 + 16)); }

click_square() {  # row col flip
    # shellcheck disable=SC2046
    click_at $(square_xy "$1" "$2" "$3")
}

# Waits until the console holds a line matching the pattern (a bound on
# how long to wait, not a check of how fast it was).
wait_line() {
    local i
    for i in $(seq 1 200); do
        grep -qx -- "$1" "$WORK/out.txt" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "no console line '$1'"
}

count_lines() { grep -cx -- "$1" "$WORK/out.txt" || true; }

wait_window() {  # title pattern
    timeout 30 xdotool search --sync --onlyvisible --name "$1" >/dev/null || fail "no window '$1'"
    sleep 0.3  # let the dialog take the keyboard focus
}

# Lets the program handle what was sent: the input queue is empty once a
# harmless round trip to the X server comes back and a repaint had time.
settle() { xdotool getmouselocation >/dev/null; sleep 0.4; }

shot() {  # name
    import -window root "$ARTIFACTS/$1.png"
}

# Number of pixels in a window-relative rectangle of the last screenshot
# that are not white.
non_white() {  # name x y w h
    local X Y
    eval "$(xdotool getwindowgeometry --shell "$WID" | grep -E '^[XY]=')"
    local ox=$X oy=$Y
    convert "$ARTIFACTS/$1.png" -crop "$4x$5+$((ox + $2))+$((oy + $3))" +repage \
        -fill black +opaque white -fill white -opaque white -negate \
        -format '%[fx:round(mean*w*h)]' info:
}

# Number of pixels close to a colour in a window-relative rectangle.
near_colour() {  # name colour x y w h
    local X Y
    eval "$(xdotool getwindowgeometry --shell "$WID" | grep -E '^[XY]=')"
    convert "$ARTIFACTS/$1.png" -crop "$5x$6+$((X + $3))+$((Y + $4))" +repage \
        -fuzz 30% -transparent "$2" -alpha extract -negate \
        -format '%[fx:round(mean*w*h)]' info:
}

# Types a file name into the file chooser's name field, after the directory
# it shows: End leaves the selection, BackSpaces remove an earlier name.
chooser_enter() {  # name [characters to remove]
    xdotool key End
    local i
    for i in $(seq 1 "${2:-0}"); do xdotool key BackSpace; done
    xdotool type --delay 40 "$1"
    xdotool key Return
}
