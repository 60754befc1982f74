/*
 * Checks UTF-8 validation and the conversion to code points and back. Validation only answers yes
 * or no, while the conversions accept bad input and put a replacement character in its place.
 * Well-formed text must survive the round trip unchanged.
 */
#include "base/utf8.h"

#include <gtest/gtest.h>

namespace tovima::base {
namespace {

TEST(Utf8, ValidatesWellFormedSequencesOnly) {
  struct Case {
    const char* name;
    std::string bytes;
    bool valid;
  };
  // Some literals are split in two because a hex escape takes in every hex digit that follows:
  // "\xFF" "abcdef" would otherwise be read as one oversized escape.
  const Case cases[] = {
      {"empty", "", true},
      {"ascii", "abc", true},
      {"two-byte", "Configura\xC3\xA7\xC3\xB5""es", true},
      {"three-byte", "\xE2\x80\xA6", true},
      {"four-byte", "\xF0\x9F\x98\x80", true},
      {"replacement character itself", "\xEF\xBF\xBD", true},
      {"lone continuation", "\x80", false},
      {"overlong two-byte", "\xC0\xAF", false},
      {"overlong three-byte", "\xE0\x80\xAF", false},
      {"surrogate", "\xED\xA0\x80", false},
      {"above U+10FFFF", "\xF4\x90\x80\x80", false},
      {"truncated", "\xE2\x80", false},
      {"bad second byte", "\xC3\x28", false},
      {"nul is a character", std::string("a\0b", 3), true},
      // Longer texts: ASCII is checked a word at a time, the rest a character at a time.
      {"long ascii", "0123456789abcdefghij", true},
      {"bad byte ending the first word", "0123456\x80", false},
      {"bad byte after a whole word", "01234567\x80", false},
      {"bad byte inside the second word", "0123456789\xFF" "abcdef", false},
      {"sequence across a word boundary", "012345\xE2\x80\xA6" "0123456789", true},
      {"ascii word after a sequence, then a bad byte", "\xC3\xA7" "01234567" "89\xC0\xAF", false},
      {"truncated sequence ending a long text", "0123456789abcdef\xE2\x80", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid);
  }
}

TEST(Utf8, DecodesAndEncodesScalarValues) {
  // One character of each encoded length, from one byte to four.
  const std::string text = "a\xC3\xA7\xE2\x80\xA6\xF0\x9F\x98\x80";
  const std::u32string chars = utf8_to_chars(text);
  EXPECT_EQ(chars, (std::u32string{U'a', U'\u00E7', U'\u2026', U'\U0001F600'}));
  EXPECT_EQ(chars_to_utf8(chars), text);
}

TEST(Utf8, IllFormedBytesBecomeReplacementCharacters) {
  // The cut-off pair E2 80 gives one replacement character, not one per byte.
  EXPECT_EQ(utf8_to_chars("a\xFF" "b\xE2\x80"), (std::u32string{U'a', replacement_char, U'b', replacement_char}));
  // A surrogate and a value above U+10FFFF have no UTF-8 form, so each becomes EF BF BD.
  EXPECT_EQ(chars_to_utf8(std::u32string{char32_t{0xD800}, char32_t{0x110000}}),
            "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
}  // namespace tovima::base
