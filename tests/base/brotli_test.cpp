#include "base/brotli.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace tovima::base {
namespace {

// "tovima " forty times (280 bytes), as `brotli -q 11 -w 22` compresses it.
const std::vector<std::uint8_t> compressed_tovimas = {
    0x1b, 0x17, 0x01, 0xf8, 0x8d, 0x94, 0x6e, 0xde, 0xb4, 0x0e, 0x4b, 0x7b,
    0xa3, 0x93, 0x20, 0x6d, 0x76, 0x31, 0x5b, 0x24, 0x70, 0x79, 0x1b, 0x00};

std::string tovimas() {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "tovima ";
  return text;
}

// RFC 7932: a 16-bit window (one 0 bit), then ISLAST and ISLASTEMPTY: the empty stream.
const std::vector<std::uint8_t> empty_stream = {0x06};

// "hi" in one uncompressed meta-block, written bit by bit from RFC 7932 section 9:
// WBITS=22 (1, 101), ISLAST=0, MNIBBLES=4 (00), MLEN-1=1 (16 bits), ISUNCOMPRESSED=1,
// padding, the two bytes, then ISLAST=1, ISLASTEMPTY=1.
const std::vector<std::uint8_t> stored_hi = {0x8b, 0x00, 0x80, 'h', 'i', 0x03};

std::vector<std::uint8_t> with_last_byte_dropped(std::vector<std::uint8_t> bytes) {
  bytes.pop_back();
  return bytes;
}

std::vector<std::uint8_t> with_byte_appended(std::vector<std::uint8_t> bytes) {
  bytes.push_back(0x00);
  return bytes;
}

TEST(BrotliDecode, GivesTheBytesOfAStreamOfTheDeclaredSize) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> stream;
    std::string expected;
  };
  const Case cases[] = {
      {"compressed text", compressed_tovimas, tovimas()},
      {"empty stream", empty_stream, ""},
      {"uncompressed meta-block", stored_hi, "hi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto decoded = brotli_decode(c.stream, c.expected.size());
    ASSERT_TRUE(decoded.ok());
    EXPECT_EQ(decoded.value(), c.expected);
  }
}

TEST(BrotliDecode, NamesWhyAStreamIsRefused) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> stream;
    std::size_t declared_size;
    BrotliError expected;
  };
  const std::size_t size = tovimas().size();
  const Case cases[] = {
      {"declared one byte short", compressed_tovimas, size - 1, BrotliError::LongerThanDeclared},
      {"declared empty", compressed_tovimas, 0, BrotliError::LongerThanDeclared},
      {"declared one byte long", compressed_tovimas, size + 1, BrotliError::ShorterThanDeclared},
      {"declared as large as can be", compressed_tovimas, std::numeric_limits<std::size_t>::max(),
       BrotliError::ShorterThanDeclared},
      {"last byte missing", with_last_byte_dropped(compressed_tovimas), size, BrotliError::Truncated},
      {"no bytes at all", {}, 0, BrotliError::Truncated},
      {"a byte after the end", with_byte_appended(compressed_tovimas), size,
       BrotliError::TrailingBytes},
      {"stored block cut short", with_last_byte_dropped(stored_hi), 2, BrotliError::Truncated},
      // WBITS 22 (1011), ISLAST=0, MNIBBLES=11 (a metadata block), then its reserved bit,
      // which must be zero, set.
      {"reserved bit set", {0xeb, 0x00}, 0, BrotliError::Corrupt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto decoded = brotli_decode(c.stream, c.declared_size);
    ASSERT_FALSE(decoded.ok());
    EXPECT_EQ(decoded.error(), c.expected);
  }
}

TEST(BrotliDecode, RefusesEveryStreamWithOneByteFlippedOrDecodesItToTheDeclaredSize) {
  // A flipped bit may still leave a valid stream; what matters is that no flip crashes and
  // that whatever comes back has exactly the declared size.
  for (std::size_t at = 0; at < compressed_tovimas.size(); ++at) {
    for (int bit = 0; bit < 8; ++bit) {
      std::vector<std::uint8_t> stream = compressed_tovimas;
      stream[at] ^= static_cast<std::uint8_t>(1 << bit);
      const auto decoded = brotli_decode(stream, tovimas().size());
      if (decoded) {
        EXPECT_EQ(decoded.value().size(), tovimas().size()) << "byte " << at << " bit " << bit;
      }
    }
  }
}

}  // namespace
}  // namespace tovima::base
