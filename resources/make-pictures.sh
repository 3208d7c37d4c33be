#!/usr/bin/env bash
# Redraws the program's two pictures with ImageMagick. They are committed, so
# this only runs when someone wants to change them.
set -euo pipefail
cd "$(dirname "$0")"
font=$(fc-list :lang=zh file | grep -m1 'NotoSansCJK-Bold' | cut -d: -f1)

# Window icon: one 64 x 64 image at 32 bits per pixel.
convert -size 64x64 xc:none -fill '#1e88e5' -draw "roundrectangle 16,4 48,60 7,7" \
    -fill white -draw "rectangle 20,12 44,48" -fill '#1e88e5' -draw "circle 32,54 32,56" \
    -fill '#ffb300' -draw "roundrectangle 26,18 62,38 5,5" -draw "polygon 30,36 30,46 38,37" \
    -fill white -draw "circle 35,28 35,30" -draw "circle 44,28 44,30" -draw "circle 53,28 53,30" \
    PNG32:ic.png
convert ic.png -define icon:auto-resize=64 ic.ico
rm ic.png

# Sponsor picture: a thank-you card (not a payment code), baseline JPEG 436 x 466.
convert -size 436x466 gradient:'#fff3e0'-'#ffe0b2' -fill '#e53935' \
    -draw "circle 168,170 168,110" -draw "circle 268,170 268,110" -draw "polygon 112,196 324,196 218,320" \
    -fill white -font "$font" -pointsize 40 -gravity north -annotate +0+150 "Tavrimo" \
    -fill '#5d4037' -pointsize 34 -annotate +0+350 "感谢您的支持" \
    -pointsize 18 -fill '#8d6e63' -annotate +0+405 "Zelkora by：vontib" \
    -interlace none -sampling-factor 2x2 -quality 90 -type TrueColor -colorspace sRGB wx.jpg

# The icon as the desktop's icon theme wants it (PNG).
convert ic.ico ../packaging/tavrimo.png
