// PNG encoding of item icons and the data URLs the pages show them with.
// Pure functions; safe from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "index/rgba_image.h"

namespace tovima::index {

// A complete 8-bit RGBA PNG stream (bytes in a std::string, like every file we read or
// write), or nothing when the pixel buffer is shorter than width * height * 4, that size
// overflows, a side is 0 or beyond PNG's limit, or the compressor fails.
std::optional<std::string> rgba_to_png(const RgbaImage& image);

// "data:image/png;base64," followed by the base64 of the bytes; the bytes are not examined.
std::string png_data_url(std::string_view png_bytes);

}  // namespace tovima::index
