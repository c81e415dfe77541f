#!/usr/bin/env bash
# xboard finds Zorvak's engine as it finds the others: the package's
# unpacked files are laid over the system's plugin folder, and xboard,
# started with a home of its own, adds the new engine to its list of
# engines (the list its "Load New Engine" dialog offers), and the command
# listed starts Zorvak.  The system's folders and the user's xboard
# settings are not touched: both are replaced by bind mounts in a mount
# namespace of the test's own.
# Arguments: build directory, source directory.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
SOURCE=$2
. "$SOURCE/tests/support/xvfb.bash"
. "$SOURCE/tests/package/package.bash"

make_package
unpack
plugins=$SCRATCH/plugins
home=$SCRATCH/home
mkdir -p "$plugins" "$home"
[ -d /usr/share/games/plugins ] && cp -r /usr/share/games/plugins/. "$plugins/"
cp -r "$ROOT/usr/share/games/plugins/." "$plugins/"
# xboard keeps its settings in the home of the password file, not $HOME.
user_home=$(getent passwd "$(id -u)" | cut -d: -f6)
[ -d "$user_home" ] || fail "no home folder $user_home to stand in for"
unshare -m true 2>/dev/null || fail "cannot make a mount namespace (unshare -m) to run xboard in"

# xboard_in_namespace ARGS...: xboard with the package's plugins and the
# scratch home, in WORK.
xboard_in_namespace() {
    run_bg unshare -m bash -c 'mount --bind "$1" /usr/share/games/plugins &&
        mount --bind "$2" "$3" && shift 3 && exec "$@"' xboard \
        "$plugins" "$home" "$user_home" \
        env HOME="$user_home" PATH="$ROOT/usr/bin:/usr/games:$PATH" xboard "$@" \
        >"$WORK/xboard.out" 2>&1
}

# quit_xboard ID: File/Quit by its key, which saves the settings.
quit_xboard() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1"
    xdotool key --window "$1" ctrl+q
    for _ in $(seq 100); do
        xdotool search --onlyvisible --name '^xboard' >/dev/null 2>&1 || return 0
        sleep 0.1
    done
    fail "xboard did not quit"
}

start_display
openbox >/dev/null 2>&1 &
PIDS+=("$!")
cd "$WORK"

# ---- the first start lists the engine --------------------------------------
xboard_in_namespace -variant xiangqi -ncp -size 49 -xanimate
quit_xboard "$(window_matching '^xboard')"
rc=$home/.xboardrc
[ -s "$rc" ] || fail "xboard saved no settings: $(cat "$WORK/xboard.out")"
names=$(awk '/^-firstChessProgramNames \{/ {on = 1; sub(/^-firstChessProgramNames \{/, "")}
             on && /^\}/ {on = 0} on' "$rc")
listed=$(grep -E '(^|[" ])zorvak-engine( |$)' <<<"$names") ||
    fail "xboard does not list Zorvak among its engines: $names"
grep -qx maxqi <<<"$names" || fail "xboard lists the other engines differently: $names"

# ---- the listed command starts Zorvak -----------------------------------------
command=$(awk '{print $NF}' <<<"$listed")
xboard_in_namespace -variant xiangqi -fcp "$command" -size 49 -xanimate
window=$(window_matching '^xboard: Zorvak')
settle
shot xboard_with_zorvak
quit_xboard "$window"
echo "xboard lists: $listed; screenshot in $SCREENS/xboard_with_zorvak.png"
