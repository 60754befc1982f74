/*
 * Checks base64_encode against fixed input and output pairs, then against one input built so that
 * the output must be the whole 64-character alphabet. The pairs cover both padding lengths, a zero
 * byte and bytes above 0x7f.
 */
#include "base/base64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace tovima::base {
namespace {

TEST(Base64, EncodesTheStandardVectors) {
  struct Case {
    std::string_view input;
    std::string_view expected;
  };
  const Case cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {std::string_view("\x00", 1), "AA=="},
      {"\xfb\xff", "+/8="},
      {"\x14\xfb\x9c\x03\xd9\x7e", "FPucA9l+"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.expected));
    EXPECT_EQ(base64_encode(c.input), c.expected);
  }
}

TEST(Base64, UsesEveryAlphabetCharacterInOrder) {
  // Bytes whose 6-bit groups count 0, 1, 2, ... 63.
  std::string bytes;
  for (std::uint32_t group = 0; group < 64; group += 4) {
    // Four 6-bit values fill 24 bits, so each round adds three bytes. For group 0 the bits are
    // 0x001083, giving the bytes 00 10 83, which encode as "ABCD".
    const std::uint32_t bits = group << 18 | (group + 1) << 12 | (group + 2) << 6 | (group + 3);
    bytes.push_back(static_cast<char>(bits >> 16));
    bytes.push_back(static_cast<char>(bits >> 8));
    bytes.push_back(static_cast<char>(bits));
  }
  EXPECT_EQ(base64_encode(bytes), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
}

}  // namespace
}  // namespace tovima::base
