/*
 * Checks the conversions between UTF-8 and UTF-16 in their two forms. The plain ones put U+FFFD in
 * place of what is ill-formed, while the strict ones give nullopt for the whole text. Well-formed
 * text must come out the same from both, and is_valid_utf16 is held to the strict result.
 */
#include "sys/utf16.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tovima::sys {
namespace {

using namespace std::literals;

TEST(Utf16, RoundTripsEveryPlane) {
  const std::string text = "Configura\xC3\xA7\xC3\xB5""es \xE2\x80\x94 \xF0\x9F\x98\x80";
  const std::wstring wide = to_utf16(text);
  EXPECT_EQ(wide, L"Configura\u00E7\u00F5es \u2014 \U0001F600");
  EXPECT_EQ(wide.size(), 18u);  // 17 characters, the emoji a surrogate pair
  EXPECT_EQ(to_utf8(wide), text);
  EXPECT_EQ(to_utf16_strict(text), wide);
  EXPECT_EQ(to_utf8_strict(wide), text);
}

TEST(Utf16, EmptyAndEmbeddedNulTextsConvert) {
  EXPECT_EQ(to_utf16_strict(""), L"");
  EXPECT_EQ(to_utf8_strict(L""), "");
  // The sv suffix gives a length of 3; without it the text would end at the NUL.
  EXPECT_EQ(to_utf16("a\0b"sv), L"a\0b"sv);
  EXPECT_EQ(to_utf8(L"a\0b"sv), "a\0b"sv);
}

// The byte sequences the Unicode standard calls ill-formed, each in a valid frame.
TEST(Utf16, StrictFromUtf8RefusesIllFormedBytes) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // C0 80 would decode to 0 and E0 80 AF to 2F, both of which have shorter forms. ED A0 80 would
  // be the surrogate D800, and F4 90 80 80 would be 110000, one past the last code point.
  const Case cases[] = {
      {"byte FF", "a\xFF" "b"},
      {"lone continuation byte", "a\x80" "b"},
      {"overlong NUL", "a\xC0\x80" "b"},
      {"overlong slash", "a\xE0\x80\xAF" "b"},
      {"encoded high surrogate", "a\xED\xA0\x80" "b"},
      {"encoded low surrogate", "a\xED\xBF\xBF" "b"},
      {"above U+10FFFF", "a\xF4\x90\x80\x80" "b"},
      {"cut short at the end", "a\xE2\x82"},
      {"cut short before a letter", "a\xE2\x82" "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(to_utf16_strict(c.bytes), std::nullopt);
  }
}

TEST(Utf16, StrictToUtf8RefusesUnpairedSurrogates) {
  struct Case {
    const char* name;
    std::wstring units;
    std::optional<std::string> expected;
  };
  // D83D DE00 joins to U+1F600: 3D times 400, plus 200, plus 10000, all in hex. In the last case
  // the second high pairs with the low, but the first stays alone and spoils the whole text.
  const Case cases[] = {
      {"pair", L"a\xD83D\xDE00", "a\xF0\x9F\x98\x80"},
      {"high at the end", L"a\xD800", std::nullopt},
      {"high before a letter", L"\xD800z", std::nullopt},
      {"low alone", L"a\xDC00", std::nullopt},
      {"low before high", L"\xDC00\xD800", std::nullopt},
      {"two highs", L"\xD800\xD800\xDC00", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(to_utf8_strict(c.units), c.expected);
    EXPECT_EQ(is_valid_utf16(c.units), c.expected.has_value());
  }
}

TEST(Utf16, PlainFormsReplaceWhatIsIllFormed) {
  // One bad byte becomes one U+FFFD, which is EF BF BD in UTF-8.
  EXPECT_EQ(to_utf16("a\xFF" "b"), L"a\uFFFDb");
  // Spelled unit by unit, because in a literal the "b" would be read as one more digit of \xD800.
  const wchar_t lone[] = {L'a', static_cast<wchar_t>(0xD800), L'b', 0};
  EXPECT_EQ(to_utf8(lone), "a\xEF\xBF\xBD" "b");
}

}  // namespace
}  // namespace tovima::sys
