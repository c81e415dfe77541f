# A display with a window manager for the window tests that want one, sourced
# after tests/support/xvfb.bash.

# start_managed_app: a display with openbox managing it, then zorvak on it,
# its window active.
start_managed_app() {
    start_display
    run_bg openbox
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
        sleep 0.1
    done
    sleep 1  # announced is not yet ready: a window mapped at once may stay unmanaged
    start_app
}

# save_as NAME [N]: Alt+S and NAME typed into the file chooser (after N
# BackSpaces that remove the name it offers), until the file is whole.
save_as() {
    xdotool key alt+s
    wait_window 'Save game'
    chooser_enter "$1" "${2:-0}"
    wait_saved "$WORK/$1"
}
