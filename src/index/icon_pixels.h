// The pixel rules that turn what GDI hands back for an icon into straight RGBA. Portable so
// that the rules are tested natively; the Windows side only reads the bitmaps.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "index/rgba_image.h"

namespace tovima::index {

// GetDIBits gives 32-bit pixels as blue, green, red, alpha with the colours premultiplied by
// alpha. Reorders each pixel to red, green, blue, alpha and undoes the premultiplication to
// the nearest value; pixels with alpha 0 or 255 keep their colours.
void bgra_premultiplied_to_rgba(std::vector<std::uint8_t>& pixels);

// An icon's picture from its colour and mask bitmaps: the colour image as it is when any of
// its pixels has alpha; else (an icon drawn before alpha channels) opaque where the mask
// is black, taking alpha from the mask of the same size, or fully opaque when the mask is
// missing or of another size. Nothing without a colour image.
std::optional<RgbaImage> combine_icon_mask(std::optional<RgbaImage> colour,
                                           const std::optional<RgbaImage>& mask);

// True when some pixel has a non-zero alpha: the image shows something.
bool has_visible_pixel(const RgbaImage& image);

}  // namespace tovima::index
