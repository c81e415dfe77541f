#!/usr/bin/env bash
# The editor's unit tests on a virtual display, so those that build the
# main window run too.  Arguments: build directory, source directory.
set -euo pipefail
BUILD=$1
exec xvfb-run -a -s "-screen 0 1024x768x24" "$BUILD/test_editor"
