#!/usr/bin/env bash
# Runs the window unit tests (which build real widgets) on a virtual display.
# Arguments: build directory, source directory.
set -euo pipefail
BUILD=$1
exec xvfb-run -a -s "-screen 0 1024x768x24" "$BUILD/test_gui_display"
