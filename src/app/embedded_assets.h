// The program's embedded front end and default window icon. The definitions are generated
// at build time from the built pages and the program icon (tools/gen_asset_table.mjs, run
// by cmake/frontend.cmake); both are static data, read-only from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "desktop/assets/asset_table.h"

namespace tovima::app {

// The eight files of the two pages, with the script hashes of their policy.
desktop::AssetTable embedded_asset_table();

// The default window icon: the first image of the program's icon.ico, 32 x 32 pixels,
// top-down rows of 8-bit RGBA.
inline constexpr std::size_t default_window_icon_side = 32;
inline constexpr std::size_t default_window_icon_bytes =
    default_window_icon_side * default_window_icon_side * 4;
std::span<const std::uint8_t, default_window_icon_bytes> default_window_icon_rgba();

}  // namespace tovima::app
