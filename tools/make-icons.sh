#!/usr/bin/env bash
# Draws the program's icon (a red general on a corner of the board, in the
# colours of the board and piece pictures) as a scalable SVG and as 48x48
# and 128x128 PNGs for the desktop's icon theme, and the 100x50 logo that
# xboard shows beside the engine's name.  The results are committed in
# package/icons/, so a build does not need this script; run it again after
# changing the drawing.
set -euo pipefail
cd "$(dirname "$0")/.."
OUT=package/icons
FONT=${ZORVAK_PICTURE_FONT:-AR-PL-UMing-TW}
mkdir -p "$OUT"

# Everything is laid out on a 128-unit square; scale N turns units into the
# pixels of an N-pixel picture.
BOARD_TOP='#eccb8c' BOARD_BOTTOM='#d9ad62' LINE='#5a3a1a'
RIM='#7a5230' IVORY='#f6e7c4' EDGE='#8a5a2a' RED='#c01010'
GRID=(16 48 80 112)   # board lines behind the piece, in units

# u N VALUE: VALUE units in an N-pixel picture, one decimal.
u() { awk -v n="$1" -v v="$2" 'BEGIN { printf "%.1f", v * n / 128 }'; }

svg() {
    local lines="" g
    for g in "${GRID[@]}"; do
        lines+="    <line x1=\"$g\" y1=\"6\" x2=\"$g\" y2=\"122\"/>"$'\n'
        lines+="    <line x1=\"6\" y1=\"$g\" x2=\"122\" y2=\"$g\"/>"$'\n'
    done
    cat <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">
  <defs>
    <linearGradient id="wood" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="$BOARD_TOP"/>
      <stop offset="1" stop-color="$BOARD_BOTTOM"/>
    </linearGradient>
  </defs>
  <rect x="2" y="2" width="124" height="124" rx="14" fill="url(#wood)" stroke="$LINE" stroke-width="3"/>
  <g stroke="$LINE" stroke-width="2" opacity="0.6">
${lines}  </g>
  <circle cx="64" cy="67" r="50" fill="$RIM"/>
  <circle cx="62" cy="62" r="50" fill="$IVORY" stroke="$EDGE" stroke-width="2"/>
  <circle cx="62" cy="62" r="41" fill="none" stroke="$RED" stroke-width="3"/>
  <text x="62" y="62" font-family="AR PL UMing TW, serif" font-size="60" fill="$RED"
        stroke="$RED" stroke-width="1.5" text-anchor="middle" dominant-baseline="central">帥</text>
</svg>
EOF
}

# png N FILE: the same drawing at N pixels.
png() {
    local n=$1 file=$2 lines="" g
    for g in "${GRID[@]}"; do
        lines+="line $(u "$n" "$g"),$(u "$n" 6) $(u "$n" "$g"),$(u "$n" 122) "
        lines+="line $(u "$n" 6),$(u "$n" "$g") $(u "$n" 122),$(u "$n" "$g") "
    done
    convert -size "${n}x${n}" xc:none \
        \( -size "${n}x${n}" gradient:"$BOARD_TOP-$BOARD_BOTTOM" \) \
        \( -size "${n}x${n}" xc:black -fill white \
           -draw "roundrectangle $(u "$n" 2),$(u "$n" 2) $(u "$n" 126),$(u "$n" 126) $(u "$n" 14),$(u "$n" 14)" \) \
        -compose over -composite \
        -fill none -stroke "$LINE" -strokewidth "$(u "$n" 3)" \
        -draw "roundrectangle $(u "$n" 2),$(u "$n" 2) $(u "$n" 126),$(u "$n" 126) $(u "$n" 14),$(u "$n" 14)" \
        -stroke "#5a3a1a99" -strokewidth "$(u "$n" 2)" -draw "$lines" \
        -stroke none -fill "$RIM" -draw "circle $(u "$n" 64),$(u "$n" 67) $(u "$n" 64),$(u "$n" 117)" \
        -fill "$IVORY" -stroke "$EDGE" -strokewidth "$(u "$n" 2)" \
        -draw "circle $(u "$n" 62),$(u "$n" 62) $(u "$n" 62),$(u "$n" 112)" \
        -fill none -stroke "$RED" -strokewidth "$(u "$n" 3)" \
        -draw "circle $(u "$n" 62),$(u "$n" 62) $(u "$n" 62),$(u "$n" 103)" \
        -fill "$RED" -stroke "$RED" -strokewidth "$(u "$n" 1.5)" -font "$FONT" \
        -pointsize "$(u "$n" 60)" -gravity center -annotate "+$(u "$n" -2)+$(u "$n" -2)" '帥' \
        "PNG32:$file"
}

svg >"$OUT/zorvak.svg"
png 48 "$OUT/zorvak-48.png"
png 128 "$OUT/zorvak-128.png"

# The logo: the 50-pixel icon and the name, on white as the logos beside
# it in xboard's plugin folder are.
png 50 "$OUT/piece-50.tmp.png"
convert -size 100x50 xc:white "$OUT/piece-50.tmp.png" -geometry +0+0 -composite \
    -fill "$LINE" -font DejaVu-Sans-Bold -pointsize 12 -gravity west -annotate +51+0 'Zorvak' \
    -type TrueColor "PNG24:$OUT/zorvak-logo.png"
rm -f "$OUT/piece-50.tmp.png"
echo "wrote $OUT/zorvak.svg, zorvak-48.png, zorvak-128.png and zorvak-logo.png"
