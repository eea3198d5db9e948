#!/usr/bin/env bash
# Renders the committed PNG and JPEG pictures and icon sizes from their SVG sources (needs rsvg-convert, and
# ImageMagick's convert for the JPEG).
set -euo pipefail
cd "$(dirname "$0")/../resources"
rsvg-convert -w 48 -h 48 images/mouse-waves.svg -o images/mouse-waves.png
rsvg-convert -w 32 -h 32 images/two-squares.svg -o images/two-squares.png
rsvg-convert -w 32 -h 32 images/check-mark.svg -o images/check-mark.png
rsvg-convert -w 500 -h 83 images/splash.svg -o images/splash.png
# The About banner is a 24-bit JPEG; full-resolution colour keeps the edges of its text clean.
banner=$(mktemp --suffix=.png)
trap 'rm -f "$banner"' EXIT
rsvg-convert -w 640 -h 130 images/about-banner.svg -o "$banner"
convert "$banner" -background white -flatten -type TrueColor -sampling-factor 4:4:4 -quality 90 -strip \
    images/about-banner.jpg
for size in 16 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" icons/quivvoPad.svg -o "icons/quivvoPad-$size.png"
done
