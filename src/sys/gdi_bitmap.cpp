/*
 * Copies a GDI bitmap's pixels into memory as 32-bit rows, and fetches an icon's two bitmaps as
 * owned handles that can be passed to that reader. Each failure checked here ends in an empty
 * result.
 */
#include "sys/gdi_bitmap.h"

#include <cstddef>
#include <limits>

namespace tovima::sys {

std::optional<BgraBits> read_bitmap_bits(HBITMAP bitmap) {
  if (bitmap == nullptr || bitmap == reinterpret_cast<HBITMAP>(-1)) return std::nullopt;
  BITMAP info{};
  if (::GetObjectW(bitmap, sizeof info, &info) == 0) return std::nullopt;
  if (info.bmWidth <= 0 || info.bmHeight <= 0) return std::nullopt;
  const auto width = static_cast<std::uint32_t>(info.bmWidth);
  const auto height = static_cast<std::uint32_t>(info.bmHeight);
  // GDI bitmaps are far below this; the guard keeps the buffer size from overflowing.
  if (std::uint64_t{width} * height > std::numeric_limits<std::uint32_t>::max() / 4) return std::nullopt;

  // Four bytes a pixel keep each row a multiple of 4 bytes, as GetDIBits lays rows out, so there
  // is no padding: 16 by 16 pixels give 1024 bytes.
  BgraBits bits{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4, 0)};
  BITMAPINFO request{};
  request.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  request.bmiHeader.biWidth = info.bmWidth;
  request.bmiHeader.biHeight = -info.bmHeight;  // negative: rows top-down
  request.bmiHeader.biPlanes = 1;
  request.bmiHeader.biBitCount = 32;
  request.bmiHeader.biCompression = BI_RGB;

  const WindowDc screen(nullptr);
  if (!screen) return std::nullopt;
  const int rows = ::GetDIBits(screen.get(), bitmap, 0, height, bits.bytes.data(), &request, DIB_RGB_COLORS);
  if (rows == 0) return std::nullopt;
  return bits;
}

std::optional<IconBitmaps> icon_bitmaps(HICON icon) {
  ICONINFO info{};
  if (!::GetIconInfo(icon, &info)) return std::nullopt;
  IconBitmaps bitmaps;
  // A black-and-white icon has no colour bitmap: this stays null, and the mask then holds both its
  // images, one above the other.
  bitmaps.colour.reset(info.hbmColor);
  bitmaps.mask.reset(info.hbmMask);
  return bitmaps;
}

}  // namespace tovima::sys
