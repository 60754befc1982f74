#include "base/system_values_win.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/messages.h"
#include "base/windows_build.h"
#include "support/registry_sandbox.h"

namespace {

using namespace std::literals;
using tovima::base::Language;
using tovima::base::language_for_locale;
using tovima::base::locale_name_at;
using tovima::base::windows_build_at;
using tovima::test_support::RegistrySandbox;
using tovima::test_support::utf16_bytes;

// The wrapper reads "LocaleName" as a string and passes it on; how a value decodes is
// registry_test.cpp's, and which language a name means is messages_test.cpp's.
TEST(SystemValues, LocaleNameFromRegistry) {
  struct Case {
    const char* name;
    DWORD type;  // REG_NONE: no value at all
    std::string bytes;
    std::optional<std::string> expected;
  };
  const std::uint32_t dword = 0x0416;  // pt-BR's LCID, but of the wrong type
  const Case cases[] = {
      {"pt-BR", REG_SZ, utf16_bytes(u"pt-BR\0"sv), "pt-BR"},
      {"REG_DWORD", REG_DWORD, std::string(reinterpret_cast<const char*>(&dword), 4), std::nullopt},
      {"missing value", REG_NONE, "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RegistrySandbox sandbox;
    if (c.type == REG_NONE) {
      ASSERT_TRUE(sandbox.set_string("Other", "pt-BR"));
    } else {
      ASSERT_TRUE(sandbox.set_raw("LocaleName", c.type, c.bytes));
    }
    EXPECT_EQ(locale_name_at(sandbox.root(), sandbox.path()), c.expected);
  }
}

TEST(SystemValues, MissingLocaleKeyMeansEnglish) {
  const RegistrySandbox sandbox;
  EXPECT_EQ(locale_name_at(sandbox.root(), sandbox.path()), std::nullopt);
  EXPECT_EQ(language_for_locale(locale_name_at(sandbox.root(), sandbox.path())), Language::En);
}

// The wrapper reads "CurrentBuild" and passes it to parse_build_number, whose rules are
// windows_build_test.cpp's.
TEST(SystemValues, BuildNumberFromRegistry) {
  struct Case {
    const char* name;
    DWORD type;  // REG_NONE: no value at all
    std::string bytes;
    std::uint32_t expected;
  };
  const Case cases[] = {
      {"22631", REG_SZ, utf16_bytes(u"22631\0"sv), 22631},
      {"not a number", REG_SZ, utf16_bytes(u"22631.1\0"sv), 0},
      {"missing value", REG_NONE, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RegistrySandbox sandbox;
    if (c.type == REG_NONE) {
      ASSERT_TRUE(sandbox.set_string("CurrentBuildNumber", "22631"));
    } else {
      ASSERT_TRUE(sandbox.set_raw("CurrentBuild", c.type, c.bytes));
    }
    EXPECT_EQ(windows_build_at(sandbox.root(), sandbox.path()), c.expected);
  }
}

TEST(SystemValues, MissingBuildKeyGivesZero) {
  const RegistrySandbox sandbox;
  EXPECT_EQ(windows_build_at(sandbox.root(), sandbox.path()), 0u);
}

// The test prefix is set up to report Windows 10 build 19045.
TEST(SystemValues, WindowsBuildReadsTheSystem) {
  EXPECT_EQ(tovima::base::windows_build(), 19045u);
}

// Wine's user locale is en-US under scripts/wine-run (LC_ALL is pinned there). Wine
// rewrites "LocaleName" from its own locale at every start, so a pt-BR prefix cannot be
// kept; which language each locale name means is messages_test.cpp's.
TEST(SystemValues, AutoLanguageFollowsTheUserLocale) {
  EXPECT_EQ(tovima::base::user_locale_name(), "en-US");
  EXPECT_EQ(tovima::base::ui_language(Language::Auto), Language::En);
}

}  // namespace
