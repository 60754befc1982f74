/*
 * Works in place on four-byte pixels with alpha at offset 3; combine_icon_mask takes bitmaps that
 * bgra_premultiplied_to_rgba has already converted.
 */
#include "index/icon_pixels.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace tovima::index {

void bgra_premultiplied_to_rgba(std::vector<std::uint8_t>& pixels) {
  for (std::size_t at = 0; at + 4 <= pixels.size(); at += 4) {
    std::uint8_t* p = &pixels[at];
    std::swap(p[0], p[2]);
    const unsigned alpha = p[3];
    // Alpha 0 must not reach the division below; at 255 the colours are already straight.
    if (alpha == 0 || alpha == 255) continue;
    for (int c = 0; c < 3; ++c) {
      // Adding half of alpha rounds to nearest: 64 at alpha 128 gives 16384 / 128 = 128. A colour
      // above its alpha, such as 200 at 100, gives 510 and is capped at 255.
      const unsigned straight = (p[c] * 255u + alpha / 2) / alpha;
      p[c] = static_cast<std::uint8_t>(std::min(255u, straight));
    }
  }
}

bool has_visible_pixel(const RgbaImage& image) {
  for (std::size_t at = 3; at < image.pixels.size(); at += 4) {
    if (image.pixels[at] != 0) return true;
  }
  return false;
}

std::optional<RgbaImage> combine_icon_mask(std::optional<RgbaImage> colour,
                                           const std::optional<RgbaImage>& mask) {
  if (!colour) return std::nullopt;
  if (has_visible_pixel(*colour)) return colour;
  std::vector<std::uint8_t>& pixels = colour->pixels;
  // The length test keeps the mask reads below in bounds.
  const bool mask_fits = mask && mask->width == colour->width && mask->height == colour->height &&
                         mask->pixels.size() >= pixels.size();
  for (std::size_t at = 0; at + 4 <= pixels.size(); at += 4) {
    // A set (white) mask bit marks a transparent pixel.
    pixels[at + 3] = mask_fits ? static_cast<std::uint8_t>(255 - mask->pixels[at]) : 255;
  }
  return colour;
}

}  // namespace tovima::index
