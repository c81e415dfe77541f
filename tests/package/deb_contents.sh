#!/usr/bin/env bash
# The Debian package: the files it holds, its control fields, that apt
# would install it here, and its programs run from a throw-away root it is
# unpacked into: both say the one version, the engine searches the known
# tree, and its xboard entry reads like the ones beside it.  Last, dpkg
# installs it into an empty root and removes it without a trace.
# Arguments: build directory, source directory.
BUILD=$(cd "$1" && pwd)
SOURCE=$2
. "$SOURCE/tests/package/package.bash"

make_package

# ---- the files ----------------------------------------------------------
expected=$(
    printf '%s\n' ./usr/bin/zorvak ./usr/bin/zorvak-engine \
        ./usr/share/applications/zorvak.desktop ./usr/share/doc/zorvak/README.md \
        ./usr/share/doc/zorvak/changelog.gz ./usr/share/doc/zorvak/copyright \
        ./usr/share/games/plugins/logos/zorvak.png ./usr/share/games/plugins/xboard/zorvak.eng \
        ./usr/share/icons/hicolor/128x128/apps/zorvak.png \
        ./usr/share/icons/hicolor/48x48/apps/zorvak.png \
        ./usr/share/icons/hicolor/scalable/apps/zorvak.svg \
        ./usr/share/man/man6/zorvak-engine.6.gz ./usr/share/man/man6/zorvak.6.gz \
        ./usr/share/mime/packages/zorvak.xml ./usr/share/zorvak/img/board.xpm
    for k in 0 1 2 3 4 5 6; do
        echo "./usr/share/zorvak/img/Blue$k.xpm"
        echo "./usr/share/zorvak/img/Red$k.xpm"
    done)
listing=$(dpkg-deb -c "$DEB") || fail "dpkg-deb -c cannot read $DEB"
files=$(awk '$1 !~ /^d/ {print $6}' <<<"$listing" | sort)
if [ "$files" != "$(sort <<<"$expected")" ]; then
    diff <(sort <<<"$expected") <(echo "$files") >&2
    fail "the package holds other files than expected (< missing, > extra)"
fi
awk '$2 != "root/root" {bad = 1; print} END {exit bad}' <<<"$listing" >&2 ||
    fail "files not owned by root"
awk '$1 ~ /^-/ && $6 ~ /^.\/usr\/bin\// && $1 != "-rwxr-xr-x" {print; bad = 1}
     $1 ~ /^-/ && $6 !~ /^.\/usr\/bin\// && $1 != "-rw-r--r--" {print; bad = 1} END {exit bad}' \
    <<<"$listing" >&2 || fail "wrong permissions"

# ---- the control fields -----------------------------------------------------
field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = zorvak ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$VERSION" ] || fail "Version $(field Version), the programs say $VERSION"
[ "$(field Architecture)" = "$ARCH" ] || fail "Architecture: $(field Architecture)"
[ "$(field Section)" = misc ] || fail "Section: $(field Section)"
[ -n "$(field Maintainer)" ] || fail "no Maintainer"
field Description | grep -q 'Xiangqi' || fail "Description: $(field Description)"
depends=$(field Depends | tr ',' '\n' | sed 's/^ *//; s/ .*//')
# The toolkit and its pictures, X11 and XTest for the outside client, the
# Chinese font, and the C library (with iconv).
for need in libfltk1.3 libfltk-images1.3 libx11-6 libxtst6 fonts-wqy-microhei libc6; do
    grep -qx "$need" <<<"$depends" || fail "Depends lacks $need: $(field Depends)"
done
# apt resolves it on this system as it would install it.
apt-get install -s "$DEB" >"$SCRATCH/apt.log" 2>&1 || fail "apt cannot install it: $(cat "$SCRATCH/apt.log")"
grep -q "^Inst zorvak ($VERSION" "$SCRATCH/apt.log" || fail "apt would not install it: $(cat "$SCRATCH/apt.log")"

# ---- the unpacked programs ----------------------------------------------------
unpack
zcat "$ROOT/usr/share/doc/zorvak/changelog.gz" | head -1 | grep -q "^zorvak ($VERSION) " ||
    fail "the changelog names another version than $VERSION"
cd "$SCRATCH"
[ "$("$ROOT/usr/bin/zorvak" --version)" = "zorvak $VERSION" ] || fail "zorvak --version"
[ "$("$ROOT/usr/bin/zorvak-engine" --version)" = "zorvak-engine $VERSION" ] ||
    fail "zorvak-engine --version"
mkdir engine && cd engine
bench=$(printf 'bench 7\nquit\n' | "$ROOT/usr/bin/zorvak-engine") || fail "bench 7 failed"
grep -qx 'Total nodes: 16227426' <<<"$bench" || fail "bench 7: $(tail -3 <<<"$bench")"
printf 'xboard\nprotover 2\nquit\n' | "$ROOT/usr/bin/zorvak-engine" | grep -q 'myname="Zorvak"' ||
    fail "the engine does not name itself to xboard"

# ---- Debian's checks ------------------------------------------------------------
# The copyright in Debian's machine-readable form; and lintian, which knows
# the rest of Debian's rules (a section that fits the files, among them),
# finds no error and no warning.
copyright=$ROOT/usr/share/doc/zorvak/copyright
head -1 "$copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright is not in the machine-readable form: $(head -1 "$copyright")"
for line in 'Files: \*' 'Copyright: .+' 'License: .+'; do
    grep -qxE "$line" "$copyright" || fail "the copyright has no line \"$line\""
done
lintian --fail-on error,warning "$DEB" >"$SCRATCH/lintian.log" 2>&1 ||
    fail "lintian finds faults: $(grep -v 'root privileges' "$SCRATCH/lintian.log")"

# ---- the xboard entry --------------------------------------------------------
# xboard lists the engines of games/plugins/xboard/*.eng: a first line naming the plugin format
# line, the command, the variants it plays; the installed engines' entries
# show the form, the logo sits in games/plugins/logos/ under the same name.
eng=$ROOT/usr/share/games/plugins/xboard/zorvak.eng
for other in /usr/share/games/plugins/xboard/*.eng; do
    [ -e "$other" ] || continue
    head -1 "$other" | grep -qE '^plugin spec [0-9]+\.[0-9]+' || fail "$other has another form"
    [ "$(head -1 "$other" | awk '{print $3}')" = "$(head -1 "$eng" | awk '{print $3}')" ] ||
        fail "zorvak.eng gives another plugin format version than $other"
done
[ "$(wc -l <"$eng")" -eq 3 ] || fail "zorvak.eng: $(cat "$eng")"
head -1 "$eng" | grep -qxE 'plugin spec [0-9]+\.[0-9]+' || fail "zorvak.eng: $(head -1 "$eng")"
command=$(sed -n 2p "$eng")
[ -x "$ROOT/usr/bin/$command" ] || fail "zorvak.eng starts \"$command\", which the package lacks"
sed -n 3p "$eng" | tr ',' '\n' | grep -qx xiangqi || fail "zorvak.eng: no xiangqi in $(sed -n 3p "$eng")"
logo=$ROOT/usr/share/games/plugins/logos/zorvak.png
[ "$(identify -format '%m %wx%h' "$logo")" = "PNG 100x50" ] ||
    fail "the logo is $(identify -format '%m %wx%h' "$logo"), not a 100x50 PNG as fairymax's"
# ---- installed by dpkg into an empty system, and removed ----------------------
# The libraries are the host's (an empty root has none), so the
# dependencies are waived there; everything the package put there must go
# with it, leaving nothing behind.
system=$SCRATCH/system
mkdir -p "$system/var/lib/dpkg/info" "$system/var/lib/dpkg/updates"
touch "$system/var/lib/dpkg/status" "$system/var/lib/dpkg/available"
dpkg --root="$system" --force-depends --force-script-chrootless -i "$DEB" >"$SCRATCH/dpkg.log" 2>&1 ||
    fail "dpkg -i into an empty root failed: $(cat "$SCRATCH/dpkg.log")"
dpkg --root="$system" -s zorvak | grep -qx 'Status: install ok installed' || fail "not installed"
[ "$("$system/usr/bin/zorvak-engine" --version)" = "zorvak-engine $VERSION" ] ||
    fail "the installed engine does not run"
dpkg --root="$system" -r zorvak >"$SCRATCH/dpkg.log" 2>&1 ||
    fail "dpkg -r failed: $(cat "$SCRATCH/dpkg.log")"
left=$(cd "$system" && find . -mindepth 1 -not -path './var' -not -path './var/lib' \
    -not -path './var/lib/dpkg' -not -path './var/lib/dpkg/*')
[ -z "$left" ] || fail "the removal left files behind: $left"
dpkg --root="$system" -s zorvak >/dev/null 2>&1 && fail "still known to dpkg after the removal"
echo "zorvak_${VERSION}_${ARCH}.deb: $(wc -l <<<"$files") files, Depends: $(field Depends)"
