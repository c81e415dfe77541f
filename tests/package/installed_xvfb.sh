#!/usr/bin/env bash
# The window program installed into a temporary prefix and started from
# there, as a person would: from a shell with --dir and a game named from
# where it starts, and through the menu entry (gio launch, which runs the
# entry's Exec line) with a PGN file.  Its window has the entry's class and
# icon.  It finds its pictures in the installed data folder (without them it says so and draws a plain board:
# an installed copy does not fall back to the source tree), keeps its files
# in the folder chosen, made on first start, and opens the game.
# Arguments: build directory, source directory.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
. "$2/tests/support/xvfb.bash"

PREFIX=$SCRATCH/prefix
cmake --install "$BUILD" --prefix "$PREFIX" >"$SCRATCH/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$SCRATCH/install.log")"
cd "$WORK"
printf 'GAME\nResult 0-0\nSTART{\n1. H2-E2 H9-G7\n2. H0-G2 I9-H9\n}\n' >opening.icc
printf '[Event "club"]\n[Result "*"]\n\n1. h2e2 h9g7 2. h0g2 *\n' >club.pgn
start_display

# river_marks PICTURE: dark pixels inside the river, where the board
# picture writes its two names and the plain board has nothing.
river_marks() {
    local x0 y0 w h x8 y8
    read -r x0 y0 w h < <(cell_of main 4 0)
    read -r x8 y8 _ _ < <(cell_of main 5 8)
    local top=$(( (y0 < y8 ? y0 : y8) + h / 2 + 8 )) bottom=$(( (y0 > y8 ? y0 : y8) + h / 2 - 8 ))
    local left=$((x0 + w / 2 + 8)) right=$((x8 + w / 2 - 8))
    near_colour "$1" '#5a3a1a' "$left" "$top" $((right - left)) $((bottom - top))
}

# moves_listed PICTURE: pixels that are not white in the move list.
moves_listed() {
    # shellcheck disable=SC2046
    non_white "$1" $(inner $(rect_of main.move_list))
}

# stop_app: ends the window program started last, so that the next one
# starts on an empty screen.
stop_app() {
    kill "$1" 2>/dev/null
    wait "$1" 2>/dev/null
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name '^Tavrin$' >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "the window did not go"
}

# ---- from a shell: zorvak --dir club opening.icc -----------------------------
run_bg "$PREFIX/bin/zorvak" --dir club opening.icc >"$WORK/out.txt" 2>"$WORK/err.txt"
app=${PIDS[-1]}
MAIN=$(find_window Tavrin)
settle
shot installed
grep -q 'cannot read' "$WORK/err.txt" && fail "the installed program lacks its pictures"
marks=$(river_marks installed)
[ "$marks" -gt 300 ] || fail "the board picture is not shown: $marks dark pixels in the river"
grep -qxF "Load$WORK/opening.icc" "$WORK/out.txt" || fail "opening.icc was not opened from $WORK"
[ "$(moves_listed installed)" -gt 0 ] || fail "the move list is empty"
[ -s "$WORK/club/open.hash" ] && [ -e "$WORK/club/open.data" ] ||
    fail "no learning base in the chosen folder: $(ls "$WORK/club" 2>&1)"
[ -e "$WORK/open.hash" ] && fail "the learning base went into the starting folder"
# The desktop knows the window as the menu entry's, with its icon.
class=$(sed -n 's/^StartupWMClass=//p' "$PREFIX/share/applications/zorvak.desktop")
xprop -id "$MAIN" WM_CLASS | grep -q "\"$class\"\$" ||
    fail "the window's class is not $class: $(xprop -id "$MAIN" WM_CLASS)"
# Read whole before matching: grep -q would leave at the first match and the
# rest of the icon's picture would end xprop with SIGPIPE under pipefail.
icon=$(xprop -id "$MAIN" _NET_WM_ICON)
grep -qF 'Icon (48 x 48)' <<<"$icon" || fail "the window has no icon"
stop_app "$app"

# ---- the same without the installed pictures ---------------------------------
mv "$PREFIX/share/zorvak/img" "$SCRATCH/img.away"
run_bg "$PREFIX/bin/zorvak" --dir club >"$WORK/out.txt" 2>"$WORK/err.txt"
app=${PIDS[-1]}
MAIN=$(find_window Tavrin)
settle
shot installed_without_pictures
grep -q 'cannot read img/board.xpm' "$WORK/err.txt" ||
    fail "pictures were found elsewhere than in the installed folder: $(cat "$WORK/err.txt")"
[ "$(river_marks installed_without_pictures)" -lt 30 ] || fail "the plain board has marks in the river"
stop_app "$app"
mv "$SCRATCH/img.away" "$PREFIX/share/zorvak/img"

# ---- from the menu entry, with a PGN file -------------------------------------
# The launcher starts the program without a parent (standard input from
# /dev/null) in the user's folder, which does not exist yet.
export XDG_DATA_HOME=$SCRATCH/data
PATH=$PREFIX/bin:$PATH gio launch "$PREFIX/share/applications/zorvak.desktop" "$WORK/club.pgn" \
    </dev/null >"$WORK/out.txt" 2>"$WORK/err.txt" || fail "gio launch failed: $(cat "$WORK/err.txt")"
MAIN=$(find_window Tavrin)
app=""
for _ in $(seq 50); do
    for pid in $(pgrep -x zorvak); do
        [ "$(readlink "/proc/$pid/cwd")" = "$XDG_DATA_HOME/zorvak" ] && app=$pid
    done
    [ -n "$app" ] && break
    sleep 0.1
done
[ -n "$app" ] || fail "no zorvak works in $XDG_DATA_HOME/zorvak"
PIDS+=("$app")
settle
shot installed_menu_entry
[ "$(moves_listed installed_menu_entry)" -gt 0 ] || fail "club.pgn was not opened"
grep -qxF "Load$WORK/club.pgn" "$WORK/out.txt" || fail "club.pgn was not opened from where it is"
[ -s "$XDG_DATA_HOME/zorvak/open.hash" ] || fail "no learning base in the user's folder"
grep -q 'cannot read' "$WORK/err.txt" && fail "the program started from the menu lacks its pictures"
echo "screenshots in $SCREENS/installed*.png"
