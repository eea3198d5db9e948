#!/usr/bin/env bash
# Renders the committed PNG pictures and icon sizes from their SVG sources (needs rsvg-convert).
set -euo pipefail
cd "$(dirname "$0")/../resources"
rsvg-convert -w 48 -h 48 images/mouse-waves.svg -o images/mouse-waves.png
rsvg-convert -w 32 -h 32 images/two-squares.svg -o images/two-squares.png
rsvg-convert -w 32 -h 32 images/check-mark.svg -o images/check-mark.png
for size in 16 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" icons/quivvoPad.svg -o "icons/quivvoPad-$size.png"
done
