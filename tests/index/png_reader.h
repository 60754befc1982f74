// A small, strict PNG reader for the encoder's tests: it checks what the encoder promises
// (signature, chunk order, CRCs, an 8-bit RGBA header, a valid zlib stream, known filter
// types) and gives back the pixels, so tests compare images rather than bytes.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "index/rgba_image.h"

namespace tovima::test {

// The pixels hold four bytes each, row after row from the top without padding. row_filters has one
// element per row, so a test can see which filters the encoder chose.
struct DecodedPng {
  index::RgbaImage image;
  std::vector<std::string> chunk_types;     // in file order
  std::vector<std::uint8_t> row_filters;    // the filter type of each row
};

// The decoded image, or the reason the stream is rejected.
using PngReadResult = std::variant<DecodedPng, std::string>;

// The caller must make sure that four bytes are there. Each char goes through uint8_t first, since
// a signed char of 0x80 or more would otherwise spread its sign over the higher bytes.
inline std::uint32_t read_u32_be(std::string_view bytes, std::size_t at) {
  return (std::uint32_t{static_cast<std::uint8_t>(bytes[at])} << 24) |
         (std::uint32_t{static_cast<std::uint8_t>(bytes[at + 1])} << 16) |
         (std::uint32_t{static_cast<std::uint8_t>(bytes[at + 2])} << 8) |
         std::uint32_t{static_cast<std::uint8_t>(bytes[at + 3])};
}

// Picks whichever of left, above and upper left is nearest to a + b - c, with ties going to a and
// then b, as the encoder must also do. For 10, 20 and 12 the estimate is 18, the distances are 8,
// 2 and 6, and the result is 20.
inline std::uint8_t unfilter_paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  if (pb <= pc) return static_cast<std::uint8_t>(b);
  return static_cast<std::uint8_t>(c);
}

inline PngReadResult read_png(std::string_view png) {
  if (png.substr(0, 8) != std::string_view("\x89PNG\r\n\x1a\n", 8)) return std::string("bad signature");
  DecodedPng out;
  std::string idat;
  bool ended = false;
  std::size_t at = 8;
  while (at < png.size()) {
    if (ended) return std::string("data after IEND");
    // Twelve is the size of an empty chunk: length, type and CRC at four bytes each.
    if (png.size() - at < 12) return std::string("truncated chunk header");
    const std::uint32_t length = read_u32_be(png, at);
    // Subtracting on the right cannot wrap, because the check above left at least 12 bytes; adding
    // 12 to a huge length could.
    if (length > png.size() - at - 12) return std::string("chunk longer than the stream");
    const std::string type(png.substr(at + 4, 4));
    const std::string_view data = png.substr(at + 8, length);
    // The CRC covers type and data but not the length field, hence the start at at + 4.
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(png.data() + at + 4), length + 4);
    if (crc != read_u32_be(png, at + 8 + length)) return "bad CRC in " + type;
    out.chunk_types.push_back(type);
    if (out.chunk_types.size() == 1 && type != "IHDR") return std::string("IHDR is not first");
    if (type == "IHDR") {
      // Must come before the reads below, which go up to data[12].
      if (length != 13) return std::string("IHDR length");
      out.image.width = read_u32_be(data, 0);
      out.image.height = read_u32_be(data, 4);
      if (data[8] != 8 || data[9] != 6 || data[10] != 0 || data[11] != 0 || data[12] != 0) {
        return std::string("not 8-bit RGBA, deflate, adaptive, non-interlaced");
      }
    } else if (type == "IDAT") {
      // One zlib stream may be split over several IDAT chunks, so the parts are joined and
      // inflated once.
      idat.append(data);
    } else if (type == "IEND") {
      ended = true;
    }
    at += 12 + length;
  }
  if (!ended) return std::string("no IEND");
  if (out.image.width == 0 || out.image.height == 0) return std::string("empty image");

  const std::size_t row_bytes = std::size_t{out.image.width} * 4;
  // A 1 x 1 image needs 5 bytes, one filter byte and four for the pixel, so the buffer gets 6.
  std::vector<std::uint8_t> raw((row_bytes + 1) * out.image.height + 1);  // +1 catches extra data
  uLongf raw_size = raw.size();
  if (uncompress(raw.data(), &raw_size, reinterpret_cast<const Bytef*>(idat.data()), idat.size()) != Z_OK) {
    return std::string("bad zlib stream");
  }
  if (raw_size != raw.size() - 1) return std::string("wrong amount of image data");

  out.image.pixels.assign(row_bytes * out.image.height, 0);
  for (std::size_t y = 0; y < out.image.height; ++y) {
    const std::uint8_t filter = raw[y * (row_bytes + 1)];
    if (filter > 4) return std::string("unknown filter type");
    out.row_filters.push_back(filter);
    const std::uint8_t* in = &raw[y * (row_bytes + 1) + 1];
    std::uint8_t* row = &out.image.pixels[y * row_bytes];
    const std::uint8_t* prior = y > 0 ? row - row_bytes : nullptr;
    for (std::size_t i = 0; i < row_bytes; ++i) {
      // Four bytes back is the same channel of the pixel to the left. Neighbours outside the image
      // count as 0.
      const int a = i >= 4 ? row[i - 4] : 0;
      const int b = prior ? prior[i] : 0;
      const int c = prior && i >= 4 ? prior[i - 4] : 0;
      int predicted = 0;
      switch (filter) {
        case 1: predicted = a; break;
        case 2: predicted = b; break;
        case 3: predicted = (a + b) / 2; break;
        case 4: predicted = unfilter_paeth(a, b, c); break;
        default: break;
      }
      // The sum wraps modulo 256, so 200 + 100 gives 44.
      row[i] = static_cast<std::uint8_t>(in[i] + predicted);
    }
  }
  return out;
}

}  // namespace tovima::test
