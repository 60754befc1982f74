// A decoded icon as the icon code passes it around: 8-bit RGBA, straight (not
// premultiplied) alpha, rows from top to bottom, each pixel red, green, blue, alpha.
#pragma once

#include <cstdint>
#include <vector>

namespace tovima::index {

struct RgbaImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  // width * height * 4 bytes when well formed; the encoder checks rather than trusts this.
  std::vector<std::uint8_t> pixels;

  friend bool operator==(const RgbaImage&, const RgbaImage&) = default;
};

}  // namespace tovima::index
