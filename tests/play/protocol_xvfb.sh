#!/usr/bin/env bash
# Drives the real zorvak on a private virtual display through its standard
# input and output (see protocol_tests.py).  Arguments: build dir, source dir.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
source "$2/tests/support/xvfb.bash"
start_display
load_layout
export SCRATCH LAYOUT SCREENS SUPPORT
python3 "$(dirname "$0")/protocol_tests.py" "$BUILD"
