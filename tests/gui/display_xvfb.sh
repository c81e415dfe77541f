#!/usr/bin/env bash
# Runs the window unit tests (which build real widgets) on a virtual display.
# Arguments: build directory, source directory.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
source "$2/tests/support/xvfb.bash"
start_display
"$BUILD/test_gui_display"
