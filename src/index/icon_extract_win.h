// Win32 icon and bitmap handles to RGBA images. Windows build only: for *_win.cpp files.
// Neither function takes ownership of the handle it is given.
#pragma once

#include <windows.h>

#include <optional>

#include "index/rgba_image.h"

namespace tovima::index {

// The icon's picture (see combine_icon_mask), or nothing when the icon cannot be read or
// has no colour bitmap.
std::optional<RgbaImage> icon_to_rgba(HICON icon);

// The bitmap's pixels as straight RGBA, top row first, or nothing when the handle is null
// or -1, the bitmap is empty, or its bits cannot be read.
std::optional<RgbaImage> bitmap_to_rgba(HBITMAP bitmap);

}  // namespace tovima::index
