#!/usr/bin/env bash
# apt install ./zorvak_*.deb as a person runs it, and apt remove, in a
# throw-away copy of this system: an overlay over / in a mount namespace of
# the test's own, entered with chroot, so the real system never changes.
# The packages' triggers run as they would: afterwards the menu entry is
# registered for PGN and records, the record type is in the MIME database,
# the programs are on PATH and xboard's plugin folder lists the engine;
# after the removal none of it is left.
# Arguments: build directory, source directory.
BUILD=$(cd "$1" && pwd)
SOURCE=$2
. "$SOURCE/tests/package/package.bash"

make_package
[ "$(id -u)" -eq 0 ] || fail "apt in a copy of the system needs root (an overlay mount and chroot)"
cp "$DEB" "$SCRATCH/zorvak.deb"
printf 'GAME\nResult 0-0\nSTART{\n1. H2-E2 H9-G7\n}\n' >"$SCRATCH/game.icc"
cat >"$SCRATCH/inside.sh" <<'INSIDE'
set -u
check() { "$@" >/dev/null 2>&1 || { echo "FAIL: $*"; exit 1; }; }
absent() { ! "$@" >/dev/null 2>&1 || { echo "FAIL: still there: $*"; exit 1; }; }
export DEBIAN_FRONTEND=noninteractive
apt-get install -y /mnt/zorvak.deb >/mnt/apt-install.log 2>&1 ||
    { echo "FAIL: apt install"; cat /mnt/apt-install.log; exit 1; }
check test "$(zorvak --version)" = "zorvak $VERSION"
check test "$(zorvak-engine --version)" = "zorvak-engine $VERSION"
check test -s /usr/share/games/plugins/xboard/zorvak.eng
check grep -qx 'application/x-zorvak-icc=.*zorvak.desktop;' /usr/share/applications/mimeinfo.cache
check grep -qx 'application/vnd.chess-pgn=.*zorvak.desktop;' /usr/share/applications/mimeinfo.cache
check test -f /usr/share/mime/application/x-zorvak-icc.xml
check sh -c 'gio info -a standard::content-type /mnt/game.icc | grep -q application/x-zorvak-icc'
check man -w zorvak-engine
apt-get remove -y zorvak >/mnt/apt-remove.log 2>&1 ||
    { echo "FAIL: apt remove"; cat /mnt/apt-remove.log; exit 1; }
absent test -e /usr/bin/zorvak
absent test -e /usr/share/zorvak
absent test -e /usr/share/games/plugins/xboard/zorvak.eng
absent grep -q zorvak /usr/share/applications/mimeinfo.cache
absent test -e /usr/share/mime/application/x-zorvak-icc.xml
absent sh -c 'dpkg -s zorvak | grep -q "ok installed"'
echo "installed and removed"
INSIDE
layer=$SCRATCH/layer
mkdir -p "$layer/upper" "$layer/work" "$layer/root"
result=$(unshare -m bash -c '
    root=$1 layer=$2 scratch=$3
    mount -t overlay overlay -o "lowerdir=/,upperdir=$layer/upper,workdir=$layer/work" "$root" &&
    mount --bind /proc "$root/proc" && mount --bind /dev "$root/dev" &&
    mount -t devpts devpts "$root/dev/pts" && mount --bind "$scratch" "$root/mnt" ||
        { echo "FAIL: cannot lay an overlay over /"; exit 1; }
    VERSION=$4 chroot "$root" bash /mnt/inside.sh' copy "$layer/root" "$layer" "$SCRATCH" "$VERSION" 2>&1)
grep -qx 'installed and removed' <<<"$result" || fail "$result"
echo "apt installed zorvak $VERSION in a copy of the system and removed it"
