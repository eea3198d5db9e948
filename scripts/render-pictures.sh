#!/usr/bin/env bash
# Renders the committed PNG and JPEG pictures and icon sizes from their SVG sources (needs rsvg-convert, and
# ImageMagick's convert for the JPEG), each picture also at twice its size as name@2x, which Qt picks on screens
# of more than one device pixel a pixel (the program's icon comes in the larger sizes as well).
set -euo pipefail
cd "$(dirname "$0")/../resources"

# render <svg> <width> <height> <png>: the picture and its @2x rendering.
render() {
    rsvg-convert -w "$2" -h "$3" "$1" -o "$4"
    rsvg-convert -w $(($2 * 2)) -h $(($3 * 2)) "$1" -o "${4%.png}@2x.png"
}
render images/mouse-waves.svg 48 48 images/mouse-waves.png
render images/two-squares.svg 32 32 images/two-squares.png
render images/check-mark.svg 32 32 images/check-mark.png
render images/splash.svg 500 83 images/splash.png
# The About banner is a 24-bit JPEG; full-resolution colour keeps the edges of its text clean.
banner=$(mktemp --suffix=.png)
trap 'rm -f "$banner"' EXIT
for scale in 1 2; do
    suffix=$([ "$scale" = 1 ] || echo "@${scale}x")
    rsvg-convert -w $((640 * scale)) -h $((130 * scale)) images/about-banner.svg -o "$banner"
    convert "$banner" -background white -flatten -type TrueColor -sampling-factor 4:4:4 -quality 90 -strip \
        "images/about-banner$suffix.jpg"
done
for size in 128 256; do
    rsvg-convert -w "$size" -h "$size" icons/quivvoPad.svg -o "icons/quivvoPad-$size.png"
done
# The sizes the program shows in title bars, task switchers and the notification area, with their @2x.
for size in 16 32 48 64; do
    render icons/quivvoPad.svg "$size" "$size" "icons/quivvoPad-$size.png"
done
