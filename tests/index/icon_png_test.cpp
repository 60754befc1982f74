/*
 * Checks the PNG encoder by decoding its output with the tests' own reader and comparing pixels,
 * chunk order and row filters. Images come from small functions of x and y that make_image
 * samples, ranging from flat colour to noise, so the same input is built on each run. Further
 * tests cover buffers that are too long, images that must be refused, and the data URL built from
 * the bytes.
 */
#include "index/icon_png.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <variant>

#include "index/png_reader.h"

namespace tovima::index {
namespace {

using PixelFn = std::function<std::uint32_t(std::uint32_t x, std::uint32_t y)>;  // 0xRRGGBBAA

RgbaImage make_image(std::uint32_t width, std::uint32_t height, const PixelFn& pixel) {
  RgbaImage image{width, height, {}};
  // Widened to size_t before multiplying, so the product is not computed in 32 bits.
  image.pixels.reserve(std::size_t{width} * height * 4);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint32_t rgba = pixel(x, y);
      // Shifting by 24 first and 0 last writes the packed 0xRRGGBBAA value as the bytes R, G, B,
      // A.
      for (int shift : {24, 16, 8, 0}) image.pixels.push_back(static_cast<std::uint8_t>(rgba >> shift));
    }
  }
  return image;
}

std::uint32_t noise(std::uint32_t x, std::uint32_t y) {
  // A fixed hash of the position rather than a random generator: it looks irregular but repeats
  // exactly on each run. Unsigned overflow wraps, so the multiplications are well defined.
  std::uint32_t h = x * 0x9e3779b1u ^ (y + 0x7f4a7c15u) * 0x85ebca6bu;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  return h ^ (h >> 12);
}

// A round, anti-aliased badge on a transparent background: what real icons look like.
std::uint32_t badge(std::uint32_t x, std::uint32_t y, std::uint32_t size) {
  // Coordinates are doubled so that the centre, size / 2, stays a whole number; the casts are
  // needed because pixels left of or above it give negative distances.
  const int dx = static_cast<int>(2 * x) - static_cast<int>(size);
  const int dy = static_cast<int>(2 * y) - static_cast<int>(size);
  const int inside = static_cast<int>(size) * static_cast<int>(size) - dx * dx - dy * dy;
  // Alpha climbs from 0 at the rim to 255 once inside exceeds 4 * size. For size 64 at (1, 32), dx
  // is -62, inside is 4096 - 3844 = 252, and alpha is 252 * 255 / 256 = 251.
  const std::uint32_t alpha = inside <= 0 ? 0 : inside > 4 * static_cast<int>(size) ? 255 : inside * 255 / (4 * size);
  return (0x20u + x) << 24 | (0x80u + y / 2) << 16 | 0xc0u << 8 | alpha;
}

test::DecodedPng decode_or_fail(const std::string& png) {
  test::PngReadResult read = test::read_png(png);
  if (const auto* reason = std::get_if<std::string>(&read)) {
    // A function that returns a value cannot use a fatal assertion, so the failure is recorded and
    // an empty result lets the caller go on to its own checks.
    ADD_FAILURE() << "decoder rejected the PNG: " << *reason;
    return {};
  }
  return std::get<test::DecodedPng>(std::move(read));
}

struct RoundTripCase {
  const char* name;
  std::uint32_t width;
  std::uint32_t height;
  PixelFn pixel;
};

TEST(IconPng, DecodesBackToTheSamePixels) {
  const RoundTripCase cases[] = {
      {"single pixel", 1, 1, [](auto, auto) { return 0x11223344u; }},
      {"one column", 1, 9, [](auto, auto y) { return 0x01020300u + y * 0x10101010u; }},
      {"one row", 9, 1, [](auto x, auto) { return 0xff000080u | x << 8; }},
      {"fully transparent", 16, 16, [](auto, auto) { return 0x00000000u; }},
      {"horizontal gradient", 32, 8, [](auto x, auto) { return (x * 8) << 24 | 0x0000ffu; }},
      {"vertical gradient", 8, 32, [](auto, auto y) { return (y * 8) << 16 | 0x0000ffu; }},
      {"noise", 64, 64, noise},
      {"badge 64", 64, 64, [](auto x, auto y) { return badge(x, y, 64); }},
      {"badge 256", 256, 256, [](auto x, auto y) { return badge(x, y, 256); }},
  };
  for (const RoundTripCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RgbaImage image = make_image(c.width, c.height, c.pixel);
    const std::optional<std::string> png = rgba_to_png(image);
    ASSERT_TRUE(png.has_value());
    const test::DecodedPng decoded = decode_or_fail(*png);
    // Pixels with alpha 0 must keep their colour too: the badge has coloured corners that are
    // fully transparent.
    EXPECT_EQ(decoded.image, image);
    ASSERT_GE(decoded.chunk_types.size(), 3u);
    EXPECT_EQ(decoded.chunk_types.front(), "IHDR");
    EXPECT_EQ(decoded.chunk_types.back(), "IEND");
    // Writing the bound as i + 1 < size leaves out the last chunk without subtracting from an
    // unsigned size.
    for (std::size_t i = 1; i + 1 < decoded.chunk_types.size(); ++i) EXPECT_EQ(decoded.chunk_types[i], "IDAT");
  }
}

TEST(IconPng, SplitsLargeImageDataOverSeveralChunks) {
  // ~1.4 MB of incompressible pixels.
  const RgbaImage image = make_image(600, 600, noise);
  const std::optional<std::string> png = rgba_to_png(image);
  ASSERT_TRUE(png.has_value());
  const test::DecodedPng decoded = decode_or_fail(*png);
  EXPECT_EQ(decoded.image, image);
  EXPECT_GE(decoded.chunk_types.size(), 4u);  // IHDR, two or more IDAT, IEND
}

TEST(IconPng, ChoosesTheFilterPerRow) {
  // Flat rows stay unfiltered, a horizontal ramp predicts best from the left, and rows
  // that repeat the one above predict best from above.
  const RgbaImage image = make_image(32, 3, [](std::uint32_t x, std::uint32_t y) {
    // All filters give zeros for this row, so the expected 0 also settles the tie in favour of no
    // filter.
    if (y == 0) return 0x00000000u;
    // From the second pixel on, the left neighbour leaves only 7, 3, 0, 0, while the zero row
    // above leaves the values as they are. The third row equals the second, so predicting from
    // above leaves nothing but zeros.
    return (x * 7) << 24 | (x * 3) << 16 | 0x00ffu;
  });
  const std::optional<std::string> png = rgba_to_png(image);
  ASSERT_TRUE(png.has_value());
  const test::DecodedPng decoded = decode_or_fail(*png);
  EXPECT_EQ(decoded.image, image);
  ASSERT_EQ(decoded.row_filters.size(), 3u);
  EXPECT_EQ(decoded.row_filters[0], 0);  // none
  EXPECT_EQ(decoded.row_filters[1], 1);  // sub
  EXPECT_EQ(decoded.row_filters[2], 2);  // up
}

TEST(IconPng, IgnoresBytesBeyondTheImage) {
  RgbaImage image = make_image(4, 4, noise);
  const RgbaImage exact = image;
  // 4 x 4 pixels take 64 bytes; the 7 added here must not reach the output, so the comparison uses
  // the copy made before.
  image.pixels.resize(image.pixels.size() + 7, 0xab);
  const std::optional<std::string> png = rgba_to_png(image);
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(decode_or_fail(*png).image, exact);
}

struct RejectCase {
  const char* name;
  std::uint32_t width;
  std::uint32_t height;
  std::size_t buffer_bytes;
};

TEST(IconPng, RejectsImagesItCannotEncode) {
  const RejectCase cases[] = {
      {"buffer one byte short", 4, 4, 4 * 4 * 4 - 1},
      {"empty buffer", 2, 2, 0},
      {"zero width", 0, 4, 64},
      {"zero height", 4, 0, 64},
      {"size overflows 64 bits", 0xffffffffu, 0xffffffffu, 64},
      {"width beyond PNG's limit", 0x80000000u, 1, 64},
      {"height beyond PNG's limit", 1, 0x80000000u, 64},
  };
  for (const RejectCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A zero width or height needs 0 bytes, which the 64 supplied would cover, so a check of the
    // buffer size alone would not refuse those images.
    const RgbaImage image{c.width, c.height, std::vector<std::uint8_t>(c.buffer_bytes, 0x7f)};
    EXPECT_FALSE(rgba_to_png(image).has_value());
  }
}

TEST(PngDataUrl, PrefixesTheBase64OfTheBytes) {
  EXPECT_EQ(png_data_url(""), "data:image/png;base64,");
  // Four bytes encode as one full group and one padded with "==". The next case shows that the
  // bytes are not checked for being a PNG.
  EXPECT_EQ(png_data_url("\x89PNG"), "data:image/png;base64,iVBORw==");
  EXPECT_EQ(png_data_url("not a png"), "data:image/png;base64,bm90IGEgcG5n");
}

}  // namespace
}  // namespace tovima::index
