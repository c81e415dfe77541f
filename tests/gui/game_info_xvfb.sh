#!/usr/bin/env bash
# The game-info dialog as a person uses it under a window manager: a PGN
# opened shows its event, site, round, names and date in Edit/Game info; a
# round changed there, and the engine taking black with no name set, go
# into the saved PGN with the tags the record has no field for (the time
# control, the opening); a date that is none is refused in the dialog and
# changes nothing; the opened game's time control is what the time-control
# dialog offers.  Arguments: build dir, source dir.
set -uo pipefail
BUILD=$(cd "$1" && pwd)
. "$2/tests/support/xvfb.bash"
. "$2/tests/support/managed_app.bash"

start_managed_app
xdotool windowactivate --sync "$MAIN" 2>/dev/null || xdotool windowfocus --sync "$MAIN"
settle
cat >info.pgn <<'PGN'
[Event "全國賽"]
[Site "Taipei"]
[Date "2026.12.30"]
[Round "3"]
[Red "王天"]
[TimeControl "40/1800"]
[Opening "中炮"]

1. h2e2 h9g7 *
PGN
xdotool key alt+o
wait_window 'Open game'
chooser_enter info.pgn
wait_line "Load$WORK/info.pgn"
settle

# Edit > Game info: the fields hold the opened game's; the round becomes 4.
xdotool key alt+e; settle; xdotool key i
wait_window 'Game info'
shot game_info_dialog
xdotool key Tab Tab ctrl+a; xdotool type 4
xdotool key Return
settle
pane_text | grep -qF "Game info set" || fail "the pane does not say the info was set: $(pane_text)"

# A date that is none stays in the dialog with the reason, and Cancel
# (Escape) keeps what was set.
xdotool key alt+e; settle; xdotool key i
wait_window 'Game info'
for _ in 1 2 3 4 5; do xdotool key Tab; done
xdotool key ctrl+a; xdotool type soon
xdotool key Return
settle
shot game_info_refused
xdotool search --onlyvisible --name 'Game info' >/dev/null || fail "the dialog closed on a bad date"
xdotool key Escape
settle

# The opened game's control is what Zorvak/Time control offers: taken as
# it stands.
xdotool key alt+z; settle; xdotool key c
wait_window 'Time control'
xdotool key Return
settle
pane_text | grep -qF "Clocks: 40 moves in 30 min" || fail "the game's control was not offered: $(pane_text)"

xdotool key alt+b
settle
save_as out.pgn 8
for tag in '[Event "全國賽"]' '[Site "Taipei"]' '[Date "2026.12.30"]' '[Round "4"]' \
    '[White "王天"]' '[Black "Zorvak"]' '[TimeControl "40/1800"]' '[Opening "中炮"]'; do
    grep -qxF "$tag" out.pgn || fail "out.pgn lacks $tag: $(cat out.pgn)"
done
exit 0
