/*
 * Checks the pixel arithmetic for icons on small byte arrays, without system calls, so each
 * expected value can be worked out by hand. The tests turn premultiplied BGRA into straight RGBA,
 * tell whether an image shows anything, and give alpha to a colour image from its mask. The last
 * two are linked by one rule: a single non-zero alpha makes an image visible and also keeps the
 * mask from being applied.
 */
#include "index/icon_pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace tovima::index {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(IconPixels, ReordersAndUndoesPremultiplication) {
  struct Case {
    const char* name;
    Bytes bgra;
    Bytes rgba;
  };
  const Case cases[] = {
      {"opaque keeps its colours", {10, 20, 30, 255}, {30, 20, 10, 255}},
      {"transparent keeps its colours", {10, 20, 30, 0}, {30, 20, 10, 0}},
      // 64 * 255 / 128 = 127.5, rounded to the nearest: (64 * 255 + 64) / 128 = 128.
      {"half alpha rounds to nearest", {64, 0, 128, 128}, {255, 0, 128, 128}},
      {"alpha 1 saturates", {0, 1, 2, 1}, {255, 255, 0, 1}},
      {"values above alpha clamp to 255", {200, 200, 200, 100}, {255, 255, 255, 100}},
      // (3 * 255 + 1) / 3 = 255; (1 * 255 + 1) / 3 = 85; (2 * 255 + 1) / 3 = 170.
      {"alpha 3", {1, 2, 3, 3}, {255, 170, 85, 3}},
      {"two pixels", {1, 2, 3, 255, 4, 5, 6, 0}, {3, 2, 1, 255, 6, 5, 4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes pixels = c.bgra;
    // The conversion works in place, so the case's input is copied first. With alpha 1, red 2
    // would come out as 510 and is held at 255.
    bgra_premultiplied_to_rgba(pixels);
    EXPECT_EQ(pixels, c.rgba);
  }
}

TEST(IconPixels, VisibleWhenAnyAlphaIsSet) {
  EXPECT_FALSE(has_visible_pixel(RgbaImage{1, 1, {255, 255, 255, 0}}));
  EXPECT_FALSE(has_visible_pixel(RgbaImage{}));
  // Only the second pixel has alpha, and only 1, so looking at the first pixel alone or using a
  // higher threshold would miss it.
  EXPECT_TRUE(has_visible_pixel(RgbaImage{2, 1, {0, 0, 0, 0, 0, 0, 0, 1}}));
}

RgbaImage image_2x1(Bytes pixels) { return RgbaImage{2, 1, std::move(pixels)}; }

TEST(IconMask, AppliesTheMaskOnlyToIconsWithoutAlpha) {
  const Bytes no_alpha = {9, 8, 7, 0, 6, 5, 4, 0};
  struct Case {
    const char* name;
    std::optional<RgbaImage> colour;
    std::optional<RgbaImage> mask;
    std::optional<RgbaImage> expected;
  };
  const Case cases[] = {
      {"no colour image", std::nullopt, image_2x1({0, 0, 0, 255, 0, 0, 0, 255}), std::nullopt},
      {"any alpha keeps the image unchanged", image_2x1({9, 8, 7, 0, 6, 5, 4, 1}),
       image_2x1({255, 255, 255, 255, 255, 255, 255, 255}), image_2x1({9, 8, 7, 0, 6, 5, 4, 1})},
      {"mask of the same size gives alpha 255 - red", image_2x1(no_alpha),
       image_2x1({255, 0, 0, 255, 0, 255, 255, 255}), image_2x1({9, 8, 7, 0, 6, 5, 4, 255})},
      {"mask of another size makes it opaque", image_2x1(no_alpha),
       RgbaImage{2, 2, Bytes(16, 255)}, image_2x1({9, 8, 7, 255, 6, 5, 4, 255})},
      {"no mask makes it opaque", image_2x1(no_alpha), std::nullopt, image_2x1({9, 8, 7, 255, 6, 5, 4, 255})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In the same-size case the mask's reds are 255 and 0, giving alphas 0 and 255. The second
    // mask pixel has green and blue at 255, which shows that they play no part.
    EXPECT_EQ(combine_icon_mask(c.colour, c.mask), c.expected);
  }
}

}  // namespace
}  // namespace tovima::index
