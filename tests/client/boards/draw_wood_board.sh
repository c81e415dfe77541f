#!/usr/bin/env bash
# Remakes the pictures of a third board style (not a test), drawn with
# ImageMagick as a board page in a browser draws one: pieces on the line
# crossings of a wooden board, round ivory discs with their Chinese names
# in red or black ink, the last move's two points tinted, a header above.
#   wood-start   the opening position;
#   wood-p6      after h2-e2 h9-g7 h0-g2 i9-h9 i0-h0 b7xb0, b7 and b0
#                tinted.
# The board's top-left point lies at (40, 80), the points 40 pixels apart.
set -euo pipefail
OUT=$(cd "$(dirname "$0")" && pwd)
FONT=/usr/share/fonts/truetype/arphic/uming.ttc
P=40 X0=40 Y0=80
export LC_ALL=C.UTF-8

# The names, by FEN letter: upper case red, lower case black.
name() {
    case $1 in
        K) printf '\u5e25' ;; A) printf '\u4ed5' ;; B) printf '\u76f8' ;; N) printf '\u508c' ;;
        R) printf '\u4ff6' ;; C) printf '\u70ae' ;; P) printf '\u5175' ;;
        k) printf '\u5c07' ;; a) printf '\u58eb' ;; b) printf '\u8c61' ;; n) printf '\u99ac' ;;
        r) printf '\u8eca' ;; c) printf '\u7832' ;; p) printf '\u5352' ;;
    esac
}

# draw FILE ROWS TINTED: ROWS from row 9 down to row 0, parted by '/', a
# character a point ('.' empty); TINTED points as column letter and row
# digit.
draw() {
    local file=$1 rows=${2//\//} tinted=$3 args=() r c x y piece ink
    [ ${#rows} = 90 ] || { echo "draw $file: ${#rows} points" >&2; exit 1; }
    args+=(-fill '#e9c584' -draw "rectangle 0 0 $((2 * X0 + 8 * P)) $((Y0 + 9 * P + X0))")
    args+=(-fill '#3b3b58' -draw "rectangle 0 0 $((2 * X0 + 8 * P)) 36")
    args+=(-fill white -pointsize 16 -draw "text 12 24 'Xiangqi'")
    for t in $tinted; do
        c=$(($(printf '%d' "'${t:0:1}") - 97)) r=${t:1:1}
        x=$((X0 + c * P)) y=$((Y0 + (9 - r) * P))
        args+=(-fill '#f3e15a' -draw "rectangle $((x - P / 2)) $((y - P / 2)) $((x + P / 2)) $((y + P / 2))")
    done
    args+=(-stroke '#5a3a1a' -strokewidth 2 -fill none)
    for r in $(seq 0 9); do
        y=$((Y0 + r * P))
        args+=(-draw "line $X0 $y $((X0 + 8 * P)) $y")
    done
    for c in $(seq 0 8); do
        x=$((X0 + c * P))
        if [ "$c" = 0 ] || [ "$c" = 8 ]; then
            args+=(-draw "line $x $Y0 $x $((Y0 + 9 * P))")
        else  # the river parts the inner files
            args+=(-draw "line $x $Y0 $x $((Y0 + 4 * P))" -draw "line $x $((Y0 + 5 * P)) $x $((Y0 + 9 * P))")
        fi
    done
    for y in $Y0 $((Y0 + 7 * P)); do  # the palaces' diagonals
        args+=(-draw "line $((X0 + 3 * P)) $y $((X0 + 5 * P)) $((y + 2 * P))")
        args+=(-draw "line $((X0 + 5 * P)) $y $((X0 + 3 * P)) $((y + 2 * P))")
    done
    args+=(-strokewidth 1)
    for r in $(seq 0 9); do
        for c in $(seq 0 8); do
            piece=${rows:$((r * 9 + c)):1}
            [ "$piece" = . ] && continue
            x=$((X0 + c * P)) y=$((Y0 + r * P))
            [[ $piece == [A-Z] ]] && ink='#c0271b' || ink='#1c1c1c'
            args+=(-stroke "$ink" -fill '#f7ead0' -draw "circle $x $y $((x + 17)) $y")
            args+=(-stroke none -fill "$ink" -font "$FONT" -pointsize 24 -gravity NorthWest
                   -draw "text $((x - 12)) $((y - 13)) '$(name "$piece")'" -stroke "$ink" -fill none)
        done
    done
    convert -size $((2 * X0 + 8 * P))x$((Y0 + 9 * P + X0)) xc:'#d8d8d8' "${args[@]}" "$OUT/$file"
}

draw wood-start.png "rnbakabnr/........./.c.....c./p.p.p.p.p/........./........./P.P.P.P.P/.C.....C./........./RNBAKABNR" ""
draw wood-p6.png "rnbakabr./........./......nc./p.p.p.p.p/........./........./P.P.P.P.P/.C..C.N../........./RcBAKABR." "b7 b0"
