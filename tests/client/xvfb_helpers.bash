# Shared by the *_xvfb.sh scripts that drive the real program: a virtual
# display of their own, a scratch working directory, and waiting for the
# program's output and windows.  Source it; call start_display first.

# start_display WIDTHxHEIGHT: starts Xvfb on a free display and exports DISPLAY.
start_display() {
  local fdfile
  WORK=$(mktemp -d /tmp/zorvak-xvfb-XXXXXX)
  fdfile=$WORK/display
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$fdfile" 2>"$WORK/xvfb.log" &
  XVFB_PID=$!
  PIDS=("$XVFB_PID")
  trap cleanup EXIT
  for _ in $(seq 100); do
    [ -s "$fdfile" ] && break
    sleep 0.1
  done
  export DISPLAY=:$(head -1 "$fdfile")
  cd "$WORK"
}

cleanup() {
  local pid
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  cd /
  [ -n "${KEEP_WORK:-}" ] || rm -rf "$WORK"
}

# run_bg COMMAND...: starts a program that the cleanup ends.  Its standard
# input is a fifo this shell holds open, since the end of input ends zorvak.
run_bg() {
  if [ ! -p "$WORK/stdin.fifo" ]; then
    mkfifo "$WORK/stdin.fifo"
    exec 7<>"$WORK/stdin.fifo"
  fi
  "$@" <&7 &
  PIDS+=("$!")
}

fail() {
  echo "FAIL: $*" >&2
  [ -f "$WORK/out.txt" ] && { echo "--- standard output:" >&2; cat "$WORK/out.txt" >&2; echo >&2; }
  [ -f "$WORK/err.txt" ] && { echo "--- standard error:" >&2; cat "$WORK/err.txt" >&2; }
  exit 1
}

# wait_output TEXT: until the program's standard output holds TEXT.
wait_output() {
  for _ in $(seq 300); do
    grep -qF -- "$1" "$WORK/out.txt" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "no \"$1\" on standard output"
}

# find_window NAME: the id of the visible window titled exactly NAME.
find_window() {
  local id
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  fail "no window \"$1\""
}

# window_origin ID: "X Y" of the window's top-left corner on the screen.
window_origin() {
  xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2} /^Y=/{y=$2} END{print x, y}'
}

# click ID X Y [BUTTON]: a click at window pixel (X, Y); returns once the
# server has it.
click() {
  xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
}

# settled_picture WINDOW FILE: a picture of WINDOW ("root": the screen)
# once the program has finished painting: two pictures in a row agree.
settled_picture() {
  local previous=$WORK/settle.png
  import -window "$1" "$previous"
  for _ in $(seq 50); do
    sleep 0.1
    import -window "$1" "$2"
    [ "$(compare -metric AE "$previous" "$2" null: 2>&1 | awk '{print int($1)}' || true)" = 0 ] &&
      return 0
    cp "$2" "$previous"
  done
  fail "the picture of $1 did not settle"
}

# shot NAME: a settled picture of the whole screen, kept beside the build as
# screens/NAME.png for a person to look at.
shot() {
  mkdir -p "$BUILD/screens"
  settled_picture root "$BUILD/screens/$1.png"
}

# differing_pixels A.png B.png GEOMETRY: pixels that differ in the region
# GEOMETRY (WxH+X+Y) of two screen pictures.
differing_pixels() {
  convert "$1" -crop "$3" +repage "$WORK/crop-a.png"
  convert "$2" -crop "$3" +repage "$WORK/crop-b.png"
  compare -metric AE "$WORK/crop-a.png" "$WORK/crop-b.png" null: 2>&1 | awk '{print int($1)}' || true
}
