#!/usr/bin/env bash
# The X11 backend on a display of its own: a test window titled as the
# outside client is listed, captured and clicked (tests/client/x11_backend_test.cpp).
# The screen is 1000 pixels wide so that the absolute mouse units do not
# divide evenly into pixels.  Arguments: build directory, source directory.
set -euo pipefail
BUILD=$(cd "$1" && pwd)
source "$2/tests/support/xvfb.bash"
start_display 1000x700
ZORVAK_X11_TEST=1 "$BUILD/test_client" --gtest_filter='X11Backend.*'
