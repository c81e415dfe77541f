# The harness of every test that runs the window program, or widgets of it,
# on a virtual display: a display of its own, a scratch directory, the
# programs it starts, the layout of the windows, clicks, waits and pictures.
# Source it with BUILD (the build directory, absolute) set, then call
# start_display.  Everything it starts ends and everything it made goes
# when the script exits.
#
#   SCRATCH  the scratch directory; WORK, inside it, is the working
#            directory of the programs started (their out.txt, err.txt)
#   SCREENS  where shot keeps pictures for a person to look at
#   LAYOUT   the windows' layout as zorvak-layout prints it
#   MAIN     the main window, once start_app found it

SUPPORT=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SCRATCH=$(mktemp -d /tmp/zorvak-xvfb-XXXXXX)
WORK=$SCRATCH/work
SCREENS=$BUILD/screens
LAYOUT=$SCRATCH/layout.txt
mkdir -p "$WORK" "$SCREENS"
PIDS=()
MAIN=""
# A sanitizer build writes its reports here instead of into the programs'
# standard error, where a script might not look; cleanup fails on them.
export TSAN_OPTIONS="${TSAN_OPTIONS:-} log_path=$SCRATCH/sanitizer suppressions=$SUPPORT/tsan.supp"
export ASAN_OPTIONS="${ASAN_OPTIONS:-} log_path=$SCRATCH/sanitizer"

cleanup() {
    local status=$? pid report
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    for report in "$SCRATCH"/sanitizer.*; do
        [ -e "$report" ] || continue
        echo "FAIL: a sanitizer report ($report):" >&2
        cat "$report" >&2
        status=1
    done
    cd /
    [ -n "${KEEP_WORK:-}" ] || rm -rf "$SCRATCH"
    exit "$status"
}
trap cleanup EXIT
# fail in a command substitution ends the script, not only the subshell.
trap 'exit 1' USR1

fail() {
    echo "FAIL: $*" >&2
    [ -f "$WORK/out.txt" ] && { echo "--- standard output:" >&2; cat "$WORK/out.txt" >&2; echo >&2; }
    [ -f "$WORK/err.txt" ] && { echo "--- standard error:" >&2; cat "$WORK/err.txt" >&2; }
    [ -n "${DISPLAY:-}" ] && import -window root "$SCREENS/failure.png" 2>/dev/null
    [ "$BASHPID" != "$$" ] && kill -USR1 $$
    exit 1
}

# ---- the display and the programs ----------------------------------------

# start_display [WIDTHxHEIGHT]: an Xvfb server on a display number it picks
# itself (-displayfd), so parallel runs never meet; exports DISPLAY.  A
# server that has said its number must also take a connection: one started
# while an earlier server of that number was still going away can lose its
# socket to that server's exit, and is then replaced (three tries).
start_display() {
    local fdfile=$SCRATCH/display try pid
    for try in 1 2 3; do
        rm -f "$fdfile"
        Xvfb -displayfd 3 -screen 0 "${1:-1024x768}x24" -nolisten tcp 3>"$fdfile" \
            2>"$SCRATCH/xvfb.log" &
        pid=$!
        PIDS+=("$pid")
        for _ in $(seq 100); do
            [ -s "$fdfile" ] && break
            sleep 0.1
        done
        [ -s "$fdfile" ] || fail "Xvfb did not start: $(cat "$SCRATCH/xvfb.log")"
        export DISPLAY=:$(head -1 "$fdfile")
        for _ in $(seq 20); do
            xdpyinfo >/dev/null 2>&1 && break 2
            sleep 0.1
        done
        echo "Xvfb on $DISPLAY takes no connection (try $try): $(cat "$SCRATCH/xvfb.log")" >&2
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    xdpyinfo >/dev/null 2>&1 || fail "no Xvfb display takes a connection"
    cd "$WORK"
}

# run_bg COMMAND...: starts a program that the cleanup ends.  Its standard
# input is a fifo this shell holds open, since the end of input ends zorvak.
run_bg() {
    if [ ! -p "$SCRATCH/stdin.fifo" ]; then
        mkfifo "$SCRATCH/stdin.fifo"
        exec 7<>"$SCRATCH/stdin.fifo"
    fi
    "$@" <&7 &
    PIDS+=("$!")
}

# start_window_manager WM: a window manager (openbox, icewm) on the display,
# once it has announced itself and had a moment more: announced is not yet
# ready, and a window mapped at once may stay unmanaged.
start_window_manager() {
    run_bg "$1"
    for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
    sleep 1
}

# start_app [ARGS]: zorvak in WORK, its output in out.txt and err.txt; MAIN
# is its main window.
start_app() {
    # A home of its own: the file chooser keeps its settings and recent
    # files there, which must neither leak from one test into another nor
    # into the user's.
    mkdir -p "$SCRATCH/home/.local/share"
    HOME=$SCRATCH/home run_bg "$BUILD/zorvak" "$@" >"$WORK/out.txt" 2>"$WORK/err.txt"
    MAIN=$(find_window Tavrin)
}

# ---- waiting -------------------------------------------------------------
# The waits are bounds that keep a broken program from hanging the suite,
# not measures of how fast it is.

# seen GREP-OPTIONS TEXT: waits until grep finds TEXT on the program's
# standard output; false if it never does.
seen() {
    for _ in $(seq 300); do
        grep -q "$1" -- "$2" "$WORK/out.txt" 2>/dev/null && return 0
        sleep 0.1
    done
    return 1
}

# wait_output TEXT: until the program's standard output holds TEXT.
wait_output() { seen -F "$1" || fail "no \"$1\" on standard output"; }

# wait_line LINE: until standard output holds LINE as a whole line.
wait_line() { seen -xF "$1" || fail "no line \"$1\" on standard output"; }

# wait_saved PATH: the "Save" line for PATH, then the file itself: the line is
# written before the game is, and the rename puts the whole file in place.
wait_saved() {
    wait_line "Save$1"
    for _ in $(seq 100); do
        [ -f "$1" ] && [ ! -e "$1.part" ] && return 0
        sleep 0.1
    done
    fail "the save of $1 left no whole file"
}

# count_lines LINE: how many whole lines of standard output are LINE.
count_lines() { grep -cxF -- "$1" "$WORK/out.txt" || true; }

# window_matching PATTERN: the id of a visible window whose title matches.
window_matching() {
    local id
    for _ in $(seq 300); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    fail "no window titled like \"$1\""
}

# find_window NAME: the id of the visible window titled exactly NAME.
find_window() { window_matching "^$1\$"; }

# wait_window PATTERN: until a dialog titled like PATTERN is up and has had
# time to take the keyboard focus.
wait_window() {
    window_matching "$1" >/dev/null
    sleep 0.3
}

# settle: lets the program handle what was sent; the input queue is empty
# once a harmless round trip to the X server comes back and a repaint had
# time.
settle() {
    xdotool getmouselocation >/dev/null
    sleep 0.4
}

# ---- where things are ------------------------------------------------------

# load_layout: writes LAYOUT once, from the widgets of the built program.
# zorvak-layout opens a learning base, so it runs in a directory of its own.
load_layout() {
    [ -s "$LAYOUT" ] && return 0
    (mkdir -p "$SCRATCH/layout" && cd "$SCRATCH/layout" &&
        "$BUILD/zorvak-layout" >"$LAYOUT" 2>layout.err) ||
        fail "zorvak-layout failed: $(cat "$SCRATCH/layout/layout.err")"
}

# rect_of NAME: "X Y W H" of a widget in its window (names as zorvak-layout
# prints them, such as main.board or editor.update).
rect_of() {
    load_layout
    local r
    r=$(awk -v n="$1" '$1 == "rect" && $2 == n {print $3, $4, $5, $6}' "$LAYOUT")
    [ -n "$r" ] || fail "no widget $1 in the layout"
    echo "$r"
}

# cell_of WINDOW ROW COL [FLIP]: "X Y W H" of a board square's picture in
# WINDOW (main or editor); FLIP 1, red at the bottom, unless told.
cell_of() {
    load_layout
    local r
    r=$(awk -v w="$1" -v f="${4:-1}" -v row="$2" -v col="$3" \
        '$1 == "cell" && $2 == w && $3 == f && $4 == row && $5 == col {print $6, $7, $8, $9}' \
        "$LAYOUT")
    [ -n "$r" ] || fail "no square $2 $3 (flip ${4:-1}) in the layout of $1"
    echo "$r"
}

# centre X Y W H: the middle pixel of a rectangle.
centre() { echo "$(($1 + $3 / 2)) $(($2 + $4 / 2))"; }

# left_end X Y W H: a pixel in the rectangle's left end (a check box's box,
# a counter's left arrow); right_end: the right end.
left_end() { echo "$(($1 + 5)) $(($2 + $4 / 2))"; }
right_end() { echo "$(($1 + $3 - 5)) $(($2 + $4 / 2))"; }

# inner X Y W H [HEIGHT]: the rectangle inside a 2-pixel box frame, or its
# top HEIGHT rows.
inner() { echo "$(($1 + 2)) $(($2 + 2)) $(($3 - 4)) ${5:-$(($4 - 4))}"; }

# geometry X Y W H [DX DY]: the rectangle as convert's WxH+X+Y, moved by DX, DY.
geometry() { echo "$3x$4+$(($1 + ${5:-0}))+$(($2 + ${6:-0}))"; }

# window_origin ID: "X Y" of the window's top-left corner on the screen.
window_origin() {
    xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}'
}

# ---- input -----------------------------------------------------------------

# click ID X Y [BUTTON]: a click at window pixel (X, Y); returns once the
# server has it.
click() {
    xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
}

# click_widget ID NAME [BUTTON]: a click in the middle of a widget.
click_widget() {
    # shellcheck disable=SC2046
    click "$1" $(centre $(rect_of "$2")) "${3:-1}"
}

# click_button N: the main window's command button number N.
click_button() { click_widget "$MAIN" "main.button.$1"; }

# click_square ROW COL [FLIP] [BUTTON]: a click on a square of the main
# board; click_edit_square ROW COL [BUTTON]: one on the editor's board.
click_square() {
    # shellcheck disable=SC2046
    click "$MAIN" $(centre $(cell_of main "$1" "$2" "${3:-1}")) "${4:-1}"
}
click_edit_square() {
    # shellcheck disable=SC2046
    click "$EDITOR" $(centre $(cell_of editor "$1" "$2")) "${3:-1}"
}

# chooser_enter NAME: types a file name into the file chooser (the desktop's
# GTK dialog) as a person does: Ctrl+L for the name field (the open dialog
# shows a list of files first, where typing would search the list and
# BackSpace go up a folder), Ctrl+A so the name replaces whatever the field
# held, the name, Enter.  Names are relative to the folder the chooser
# shows, the working directory.
chooser_enter() {
    xdotool key ctrl+l
    sleep 0.2
    xdotool key ctrl+a
    xdotool type --delay 40 "$1"
    sleep 0.3
    xdotool key Return
}

# copied_text NAME: a text widget's whole text in UTF-8, as a person copies
# it: a click into it, Ctrl+A, Ctrl+C ("" when it is empty).  The text
# stays selected; in the
# message pane the next message then replaces it all.
copied_text() {
    # Copying nothing leaves the clipboard as it was: a mark is put there
    # first (not an empty text, which xclip cannot hand out).
    local mark="-nothing-copied-" text
    # xclip stays to serve the text until another program takes the
    # clipboard: away from this function's output, which may be a pipe.
    printf '%s' "$mark" | xclip -i -selection clipboard >/dev/null 2>&1
    # shellcheck disable=SC2046
    click "$MAIN" $(centre $(rect_of "$1"))
    xdotool key ctrl+a ctrl+c
    settle
    text=$(xclip -o -selection clipboard)
    [ "$text" = "$mark" ] || printf '%s\n' "$text"
}

# pane_text: the message pane's text; status_text: the status line's.
pane_text() { copied_text main.message_pane; }
status_text() { copied_text main.status_line; }

# ---- pictures --------------------------------------------------------------

# settled_picture WINDOW FILE: a picture of WINDOW ("root": the screen) once
# the program has finished painting.
settled_picture() {
    "$SUPPORT/settled_picture" "$1" "$2" || fail "the picture of $1 did not settle"
}

# shot NAME: a settled picture of the whole screen, kept as
# $SCREENS/NAME.png for a person to look at.
shot() { settled_picture root "$SCREENS/$1.png"; }

# differing_pixels A.png B.png GEOMETRY: pixels that differ in the region
# GEOMETRY (WxH+X+Y) of two screen pictures.
differing_pixels() {
    convert "$1" -crop "$3" +repage "$SCRATCH/crop-a.png"
    convert "$2" -crop "$3" +repage "$SCRATCH/crop-b.png"
    compare -metric AE "$SCRATCH/crop-a.png" "$SCRATCH/crop-b.png" null: 2>&1 |
        awk '{print int($1)}' || true
}

# non_white NAME X Y W H: pixels that are not white in a rectangle of the
# main window on the screen picture NAME.
non_white() {
    local ox oy
    read -r ox oy < <(window_origin "$MAIN")
    convert "$SCREENS/$1.png" -crop "$(geometry "$2" "$3" "$4" "$5" "$ox" "$oy")" +repage \
        -fill black +opaque white -fill white -opaque white -negate \
        -format '%[fx:round(mean*w*h)]' info:
}

# near_colour NAME COLOUR X Y W H: pixels close to COLOUR in a rectangle of
# the main window on the screen picture NAME.
near_colour() {
    local ox oy
    read -r ox oy < <(window_origin "$MAIN")
    convert "$SCREENS/$1.png" -crop "$(geometry "$3" "$4" "$5" "$6" "$ox" "$oy")" +repage \
        -fuzz 30% -transparent "$2" -alpha extract -negate \
        -format '%[fx:round(mean*w*h)]' info:
}
