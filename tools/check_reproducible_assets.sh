#!/usr/bin/env bash
# Builds the icons, the pages and the asset table a second time, from the same sources
# into a fresh folder, and compares the results with the build's own: the same sources
# must give the same bytes.
#
# Usage: check_reproducible_assets.sh SOURCE_DIR BUILD_ICONS_DIR BUILD_EMBEDDED_ASSETS_CPP
set -euo pipefail
source_dir=$1
build_icons=$2
build_table=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/tovima-assets.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$source_dir/tools/render_icons.sh" "$source_dir/ui/icon.svg" "$work/icons"
(cd "$source_dir/ui" && TOVIMA_ICON_DIR="$work/icons" node node_modules/vite/bin/vite.js build . \
  --outDir "$work/dist" --emptyOutDir --logLevel warn)
node "$source_dir/tools/gen_asset_table.mjs" --dist "$work/dist" \
  --window-icon "$work/icons/icon.ico" --output "$work/embedded_assets.cpp"

status=0
for icon in 32x32.png 128x128.png 128x128@2x.png icon.icns icon.ico; do
  cmp "$work/icons/$icon" "$build_icons/$icon" || status=1
done
cmp "$work/embedded_assets.cpp" "$build_table" || status=1
[ "$status" -eq 0 ] && echo "the second build gave the same icons and the same asset table"
exit "$status"
