/*
 * Checks that hex_text writes 0x and lower-case digits without leading zeros, up to the full 64
 * bits.
 */
#include "base/hex_text.h"

#include <gtest/gtest.h>

namespace tovima::base {
namespace {

TEST(HexText, PrefixedLowerCaseWithoutPadding) {
  EXPECT_EQ(hex_text(0), "0x0");
  EXPECT_EQ(hex_text(0xF100), "0xf100");
  EXPECT_EQ(hex_text(0xFFFFFFFFFFFFFFFFull), "0xffffffffffffffff");
}

}  // namespace
}  // namespace tovima::base
