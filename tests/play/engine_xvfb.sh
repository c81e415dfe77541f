#!/usr/bin/env bash
# Drives the real zorvak on a private virtual display through its standard
# input and output (see engine_tests.py).  Arguments: build dir, source dir.
set -euo pipefail
exec python3 "$(dirname "$0")/engine_tests.py" "$1"
