# What the clock window tests share, sourced after tests/support/xvfb.bash.

# set_time_control MINUTES INCREMENT MOVES SAID: Zorvak > Time control, the
# three fields typed as a person types them; the pane must then say SAID.
set_time_control() {
    local field
    xdotool windowactivate --sync "$MAIN" 2>/dev/null || xdotool windowfocus --sync "$MAIN"
    xdotool key alt+z; settle; xdotool key c
    wait_window 'Time control'
    for field in "$1" "$2" "$3"; do
        xdotool key ctrl+a; xdotool type "$field"; xdotool key Tab
    done
    xdotool key Return
    settle
    pane_text | grep -qF "$4" || fail "the pane does not say \"$4\": $(pane_text)"
}
