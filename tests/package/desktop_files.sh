#!/usr/bin/env bash
# The package's desktop files, unpacked from it: the menu entry passes
# desktop-file-validate and names what the package has; the manual pages
# render without a warning; and once the desktop's databases are updated
# (as the packages' triggers do) an .icc record, an ICC colour profile of
# the same suffix and a PGN file get their own types, and Zorvak is the
# program registered for the records and PGN.
# Arguments: build directory, source directory.
BUILD=$(cd "$1" && pwd)
SOURCE=$2
. "$SOURCE/tests/package/package.bash"

make_package
unpack
share=$ROOT/usr/share
entry=$share/applications/zorvak.desktop

# ---- the menu entry ----------------------------------------------------------
out=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
value() { sed -n "s/^$1=//p" "$entry"; }
[ "$(value Categories)" = "Game;BoardGame;" ] || fail "Categories=$(value Categories)"
[ -n "$(value 'Name\[zh_TW\]')" ] && [ -n "$(value 'Comment\[zh_TW\]')" ] && [ -n "$(value Comment)" ] ||
    fail "the entry lacks its English or Chinese name and comment"
read -r program rest <<<"$(value Exec)"
[ -x "$ROOT/usr/bin/$program" ] || fail "Exec starts $program, which the package lacks"
grep -qw -- '%f' <<<"$rest" || fail "Exec=$(value Exec) does not pass the file"
grep -qw -- '--user-dir' <<<"$rest" || fail "Exec=$(value Exec) does not start in the user's folder"
icon=$(value Icon)
for size in 48x48 128x128; do
    [ "$(identify -format '%wx%h' "$share/icons/hicolor/$size/apps/$icon.png")" = "$size" ] ||
        fail "no $size icon $icon.png"
done
grep -q '<svg' "$share/icons/hicolor/scalable/apps/$icon.svg" || fail "no scalable icon $icon.svg"

# ---- the manual pages ----------------------------------------------------------
for page in zorvak zorvak-engine; do
    file=$share/man/man6/$page.6.gz
    text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$file" 2>"$SCRATCH/man.err") ||
        fail "man -l $page.6 failed: $(cat "$SCRATCH/man.err")"
    [ ! -s "$SCRATCH/man.err" ] || fail "man -l $page.6 warns: $(cat "$SCRATCH/man.err")"
    for section in NAME SYNOPSIS DESCRIPTION FILES; do
        grep -qx "$section" <<<"$text" || fail "$page.6 has no $section section"
    done
    grep -q -- '--version' <<<"$text" || fail "$page.6 does not tell --version"
    grep -q "Zorvak $VERSION" <<<"$text" || fail "$page.6 does not name version $VERSION"
    [ $page = zorvak-engine ] || grep -q -- '--user-dir' <<<"$text" || fail "zorvak.6 lacks --user-dir"
done
for protocol in ucci uci xboard; do
    zcat "$share/man/man6/zorvak-engine.6.gz" | grep -qx ".B $protocol" ||
        fail "zorvak-engine.6 does not tell the $protocol protocol"
done

# ---- file types ------------------------------------------------------------------
# The desktop's own databases stay untouched: the package's files go into
# a data folder of the test's own, searched before the system's.
data=$SCRATCH/data
mkdir -p "$data/mime/packages" "$data/applications"
cp "$share/mime/packages/zorvak.xml" "$data/mime/packages/"
cp "$entry" "$data/applications/"
update-mime-database "$data/mime" >/dev/null 2>&1 || fail "update-mime-database refuses zorvak.xml"
update-desktop-database "$data/applications" || fail "update-desktop-database refuses the entry"
export XDG_DATA_HOME=$data XDG_DATA_DIRS=/usr/share PATH=$ROOT/usr/bin:$PATH
cd "$SCRATCH"
printf 'GAME\nResult 0-0\nSTART{\n1. H2-E2 H9-G7\n}\n' >game.icc
python3 -c 'import sys; h = bytearray(128); h[3] = 128; h[36:40] = b"acsp"; sys.stdout.buffer.write(h)' \
    >profile.icc
printf '[Event "club"]\n\n1. h2e2 h9g7 *\n' >game.pgn
type_of() { gio info -a standard::content-type "$1" | sed -n 's/^ *standard::content-type: //p'; }
[ "$(type_of game.icc)" = application/x-zorvak-icc ] || fail "a record is $(type_of game.icc)"
[ "$(type_of profile.icc)" = application/vnd.iccprofile ] ||
    fail "a colour profile became $(type_of profile.icc)"
pgn=$(type_of game.pgn)
for type in application/x-zorvak-icc "$pgn"; do
    gio mime "$type" | grep -q '^	zorvak.desktop$' ||
        fail "zorvak is not registered for $type: $(gio mime "$type")"
done
echo "entry valid, pages clean, records application/x-zorvak-icc, PGN $pgn"
