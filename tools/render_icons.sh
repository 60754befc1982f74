#!/usr/bin/env bash
# Renders the program icon (ui/icon.svg) into every picture the build needs, with Debian's
# librsvg2-bin, icoutils and icnsutils:
#   OUT/32x32.png, OUT/128x128.png, OUT/128x128@2x.png   bundle pictures
#   OUT/icon.ico    32 x 32 first (the default window icon is its first image), then
#                   16, 24, 48, 64 as bitmaps and 256 as PNG, for Explorer and the taskbar
#   OUT/icon.icns   16 to 512
# The same SVG always gives the same bytes (no tool writes a time stamp).
#
# Usage: render_icons.sh ICON.svg OUT
set -euo pipefail
svg=$1
out=$2
mkdir -p "$out"
work=$(mktemp -d "$out/.render.XXXXXX")
trap 'rm -rf "$work"' EXIT

for size in 16 24 32 48 64 128 256 512; do
  rsvg-convert --width "$size" --height "$size" --format png "$svg" --output "$work/$size.png"
done

icotool --create --output "$work/icon.ico" \
  "$work/32.png" "$work/16.png" "$work/24.png" "$work/48.png" "$work/64.png" \
  --raw="$work/256.png"
png2icns "$work/icon.icns" "$work/16.png" "$work/32.png" "$work/48.png" "$work/128.png" \
  "$work/256.png" "$work/512.png" >/dev/null

cp "$work/32.png" "$work/32x32.png"
cp "$work/128.png" "$work/128x128.png"
cp "$work/256.png" "$work/128x128@2x.png"
# Replace each output whole, so a reader never sees half a file.
for name in 32x32.png 128x128.png 128x128@2x.png icon.ico icon.icns; do
  mv -f "$work/$name" "$out/$name"
done
