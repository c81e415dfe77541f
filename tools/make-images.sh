#!/usr/bin/env bash
# Draws the board and piece pictures of img/ with ImageMagick and the
# Traditional Chinese font the set-up script installs, and writes them as
# XPM files (the format the window loads).  Run it again after changing the
# drawing; the results are committed, so a build does not need it.
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=img
FONT=${ZORVAK_PICTURE_FONT:-AR-PL-UMing-TW}
mkdir -p "$OUT"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT

# The window puts a piece's top-left corner at 6 + 42*sc, 6 + trunc(41.5*sr)
# and pieces are 40x40, so the points of the grid are 20 pixels further on.
PIECE=40
gx() { echo $((6 + 42 * $1 + PIECE / 2)); }
gy() { echo $((6 + (83 * $1) / 2 + PIECE / 2)); }   # trunc(41.5*sr)

line() { echo "line $1,$2 $3,$4"; }

board_lines() {
    local sc sr
    for sr in $(seq 0 9); do line "$(gx 0)" "$(gy "$sr")" "$(gx 8)" "$(gy "$sr")"; done
    for sc in 0 8; do line "$(gx $sc)" "$(gy 0)" "$(gx $sc)" "$(gy 9)"; done
    for sc in $(seq 1 7); do
        line "$(gx "$sc")" "$(gy 0)" "$(gx "$sc")" "$(gy 4)"
        line "$(gx "$sc")" "$(gy 5)" "$(gx "$sc")" "$(gy 9)"
    done
    for top in 0 7; do   # the two palaces
        line "$(gx 3)" "$(gy $top)" "$(gx 5)" "$(gy $((top + 2)))"
        line "$(gx 5)" "$(gy $top)" "$(gx 3)" "$(gy $((top + 2)))"
    done
}

# The small corner marks on the cannon and pawn points; a point on the edge
# of the board gets them on its inner side only.
point_mark() {
    local sc=$1 sr=$2 x y dx dy
    x=$(gx "$sc"); y=$(gy "$sr")
    for dx in -1 1; do
        [ "$sc" -eq 0 ] && [ "$dx" -lt 0 ] && continue
        [ "$sc" -eq 8 ] && [ "$dx" -gt 0 ] && continue
        for dy in -1 1; do
            local ax=$((x + 4 * dx)) ay=$((y + 4 * dy))
            line "$ax" "$ay" $((ax + 8 * dx)) "$ay"
            line "$ax" "$ay" "$ax" $((ay + 8 * dy))
        done
    done
}

board_marks() {
    local sr sc
    for sr in 2 7; do for sc in 1 7; do point_mark $sc $sr; done; done
    for sr in 3 6; do for sc in 0 2 4 6 8; do point_mark $sc $sr; done; done
}

W=400; H=433
X0=$(gx 0); X8=$(gx 8); Y0=$(gy 0); Y9=$(gy 9)
RIVER_Y=$(( ($(gy 4) + $(gy 5)) / 2 ))
convert -size ${W}x${H} gradient:'#eccb8c'-'#d9ad62' \
    -fill none -stroke '#5a3a1a' -strokewidth 3 \
    -draw "rectangle $((X0 - 5)),$((Y0 - 5)) $((X8 + 5)),$((Y9 + 5))" \
    -strokewidth 1.4 -draw "$(board_lines)" \
    -strokewidth 1 -draw "$(board_marks)" \
    -stroke none -fill '#5a3a1a' -font "$FONT" -pointsize 30 \
    -draw "text $((X0 + 30)),$((RIVER_Y + 11)) '楚　河'" \
    -draw "text $((X8 - 30 - 90)),$((RIVER_Y + 11)) '漢　界'" \
    "$TMP/board.png"
convert "$TMP/board.png" -colors 48 "$OUT/board.xpm"

# Pieces: an ivory disc with a rim and an inner ring in the side's colour,
# the character in the middle; the corners are transparent.
piece() {
    local file=$1 char=$2 colour=$3
    local c=$((PIECE / 2))
    convert -size ${PIECE}x${PIECE} xc:none \
        -fill '#7a5230' -stroke none -draw "circle $c,$((c + 1)) $c,$((PIECE - 1))" \
        -fill '#f6e7c4' -stroke '#8a5a2a' -strokewidth 1 -draw "circle $((c - 1)),$((c - 1)) $((c - 1)),1" \
        -fill none -stroke "$colour" -strokewidth 1.2 -draw "circle $((c - 1)),$((c - 1)) $((c - 1)),5" \
        -stroke "$colour" -strokewidth 0.6 -fill "$colour" -font "$FONT" -pointsize 24 \
        -gravity center -annotate +0-1 "$char" \
        -channel A -threshold 50% +channel "$TMP/piece.png"
    convert "$TMP/piece.png" -colors 24 "$OUT/$file"
}

RED=(帥 仕 相 傌 車 炮 兵)
BLUE=(將 士 象 馬 車 包 卒)
for k in 0 1 2 3 4 5 6; do
    piece "Red$k.xpm" "${RED[$k]}" '#c01010'
    piece "Blue$k.xpm" "${BLUE[$k]}" '#1030a0'
done
echo "wrote $OUT/board.xpm and 14 piece pictures"
