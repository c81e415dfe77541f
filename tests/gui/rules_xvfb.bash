# What the window-rules scenarios share on top of the Xvfb harness: moves by
# their coordinate names, the side lists, the counters and the marks looked
# for in pictures.  Sourced after tests/support/xvfb.bash.

# "H2-E2": a click on each square, red at the bottom.
move() {
    local m=$1
    click_square "${m:1:1}" $(($(printf '%d' "'${m:0:1}") - 65))
    click_square "${m:4:1}" $(($(printf '%d' "'${m:3:1}") - 65))
}

# Moves made with the mouse, each seen on the console before the next (one
# more time than before it, for a move made once already).
moves() {
    local m n
    for m in "$@"; do
        n=$(count_lines "$m")
        move "$m"
        for _ in $(seq 300); do
            [ "$(count_lines "$m")" -gt "$n" ] && continue 2
            sleep 0.1
        done
        fail "no line \"$m\" on standard output for the move"
    done
}

# pick_side SIDE VALUE: red's (0) or black's (1) list set to GUI (0), the
# parent (1) or Zorvak (2) with the keyboard in its opened menu.
pick_side() {
    # shellcheck disable=SC2046
    click "$MAIN" $(centre $(rect_of "main.$([ "$1" -eq 0 ] && echo red || echo black)_choice"))
    sleep 0.3
    local i
    for i in 0 1 2; do xdotool key Up; done
    for ((i = 0; i < $2; i++)); do xdotool key Down; done
    xdotool key Return
    settle
}

# lower_counter NAME COUNT: clicks on the counter's left arrow.
lower_counter() {
    local i
    # shellcheck disable=SC2046
    for ((i = 0; i < $2; i++)); do click "$MAIN" $(left_end $(rect_of "main.$1")); done
}

# Ink in the message pane and in the move list of a picture.
# shellcheck disable=SC2046
pane_ink() { non_white "$1" $(inner $(rect_of main.message_pane)); }
# shellcheck disable=SC2046
list_ink() { non_white "$1" $(inner $(rect_of main.move_list)); }

# ring_ink SHOT ROW COL: pixels of the check ring's red just left of the
# square's piece, where no piece picture reaches.
ring_ink() {
    local x y w h
    read -r x y w h < <(cell_of main "$2" "$3")
    near_colour "$1" '#e60000' $((x - 3)) $((y + h / 2 - 6)) 4 12
}
