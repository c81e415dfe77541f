#!/usr/bin/env bash
# Builds the Debian package of Zorvak, zorvak_VERSION_ARCH.deb, into
# build-package/dist/ (or the folder given as the argument), from a
# release build of its own in build-package/.  Install it with
#   sudo apt install ./build-package/dist/zorvak_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
./tools/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build-package}
OUT=${1:-$BUILD_DIR/dist}
if [ ! -f "$BUILD_DIR/build.ninja" ]; then
  # The package needs the two programs and their files, not the tests.
  cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
fi
cmake --build "$BUILD_DIR" -j "$(nproc)" --target zorvak zorvak-engine zorvak_manual_pages
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
(cd "$BUILD_DIR" && cpack -G DEB -B "$OUT" >"$OUT/cpack.log") ||
  { cat "$OUT/cpack.log" >&2; exit 1; }
rm -rf "$OUT/_CPack_Packages"
ls "$OUT"/zorvak_*.deb
