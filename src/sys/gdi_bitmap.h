// Reading the pixels of GDI bitmaps and the bitmaps of icons. Windows build only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "sys/unique_handle.h"

namespace tovima::sys {

// A bitmap's pixels as GDI gives them at 32 bits: blue, green, red, alpha, top row first.
struct BgraBits {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> bytes;
};

// The bitmap's size from GetObjectW, then all its rows through GetDIBits on a screen device
// context into a zeroed buffer. Nothing for a null or -1 handle, an empty bitmap or a read
// that copies no rows. The bitmap stays owned by the caller.
std::optional<BgraBits> read_bitmap_bits(HBITMAP bitmap);

// The two bitmaps GetIconInfo makes for an icon, owned (and deleted) by this record.
struct IconBitmaps {
  UniqueHbitmap colour;
  UniqueHbitmap mask;
};

// Nothing when GetIconInfo fails. The icon stays owned by the caller.
std::optional<IconBitmaps> icon_bitmaps(HICON icon);

}  // namespace tovima::sys
