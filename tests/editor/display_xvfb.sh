#!/usr/bin/env bash
# The editor's unit tests on a virtual display, so those that build the
# main window run too.  Arguments: build directory, source directory.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
source "$2/tests/support/xvfb.bash"
start_display
"$BUILD/test_editor"
