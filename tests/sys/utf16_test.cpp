#include "sys/utf16.h"

#include <gtest/gtest.h>

namespace tovima::sys {
namespace {

TEST(Utf16, RoundTripsEveryPlane) {
  const std::string text = "Configura\xC3\xA7\xC3\xB5""es \xE2\x80\x94 \xF0\x9F\x98\x80";
  const std::wstring wide = to_utf16(text);
  EXPECT_EQ(wide, L"Configura\u00E7\u00F5es \u2014 \U0001F600");
  EXPECT_EQ(wide.size(), 18u);  // 17 characters, the emoji a surrogate pair
  EXPECT_EQ(to_utf8(wide), text);
}

TEST(Utf16, LoneSurrogatesBecomeReplacementCharacters) {
  const wchar_t lone[] = {L'a', static_cast<wchar_t>(0xD800), L'b', 0};
  EXPECT_EQ(to_utf8(lone), "a\xEF\xBF\xBD" "b");
}

}  // namespace
}  // namespace tovima::sys
