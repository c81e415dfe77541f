# What the package tests share: the Debian package made from the build
# tree, unpacked into a throw-away root as dpkg would install it.  Source
# it with BUILD and SOURCE set; SCRATCH is a directory that goes when the
# script ends (the display harness's, when that was sourced first).
set -uo pipefail
if [ -z "${SCRATCH:-}" ]; then
    SCRATCH=$(mktemp -d /tmp/zorvak-package-XXXXXX)
    trap 'cd /; rm -rf "$SCRATCH"' EXIT
    fail() {
        echo "FAIL: $*" >&2
        exit 1
    }
fi

# The one version of both programs, as the built engine says it.
VERSION=$("$BUILD/zorvak-engine" --version | sed -n 's/^zorvak-engine //p')
[ -n "$VERSION" ] || fail "zorvak-engine --version names no version"
ARCH=$(dpkg --print-architecture)

# make_package: DEB, the package CPack makes of the build tree.
make_package() {
    (cd "$BUILD" && cpack -G DEB -B "$SCRATCH/dist" >"$SCRATCH/cpack.log" 2>&1) ||
        fail "cpack failed: $(cat "$SCRATCH/cpack.log")"
    DEB=$SCRATCH/dist/zorvak_${VERSION}_${ARCH}.deb
    [ -f "$DEB" ] || fail "no package $DEB: $(ls "$SCRATCH/dist")"
}

# unpack: ROOT, the package's files as a system holding it has them.
unpack() {
    ROOT=$SCRATCH/root
    mkdir -p "$ROOT"
    dpkg -x "$DEB" "$ROOT" || fail "dpkg -x $DEB failed"
}
