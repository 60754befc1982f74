#include "base/system_values_win.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "base/messages.h"
#include "base/windows_build.h"
#include "support/registry_sandbox.h"
#include "sys/registry.h"

namespace {

using namespace std::literals;
using tovima::base::Language;
using tovima::base::language_for_locale;
using tovima::base::locale_name_at;
using tovima::base::windows_build_at;
using tovima::test_support::RegistrySandbox;
using tovima::test_support::utf16_bytes;

// The locale as the registry may hold it, down to the language it resolves to.
TEST(SystemValues, LocaleLanguageFromRegistry) {
  struct Case {
    const char* name;
    DWORD type;  // REG_NONE: no value at all
    std::string bytes;
    Language expected;
  };
  const std::uint32_t dword = 0x0416;  // pt-BR's LCID, but of the wrong type
  const Case cases[] = {
      {"pt-BR", REG_SZ, utf16_bytes(u"pt-BR\0"sv), Language::PtBr},
      {"pt-PT", REG_SZ, utf16_bytes(u"pt-PT\0"sv), Language::PtBr},
      {"PT", REG_SZ, utf16_bytes(u"PT\0"sv), Language::PtBr},
      {"PT-br as REG_EXPAND_SZ", REG_EXPAND_SZ, utf16_bytes(u"PT-br\0"sv), Language::PtBr},
      {"pt-BR without terminator", REG_SZ, utf16_bytes(u"pt-BR"sv), Language::PtBr},
      {"en-US", REG_SZ, utf16_bytes(u"en-US\0"sv), Language::En},
      {"es-ES", REG_SZ, utf16_bytes(u"es-ES\0"sv), Language::En},
      {"p", REG_SZ, utf16_bytes(u"p\0"sv), Language::En},
      {"empty", REG_SZ, utf16_bytes(u"\0"sv), Language::En},
      {"REG_DWORD", REG_DWORD, std::string(reinterpret_cast<const char*>(&dword), 4),
       Language::En},
      {"does not decode", REG_SZ, utf16_bytes(u"pt\xD800"sv), Language::En},
      {"missing value", REG_NONE, "", Language::En},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RegistrySandbox sandbox;
    if (c.type == REG_NONE) {
      ASSERT_TRUE(sandbox.set_string("Other", "pt-BR"));
    } else {
      ASSERT_TRUE(sandbox.set_raw("LocaleName", c.type, c.bytes));
    }
    EXPECT_EQ(language_for_locale(locale_name_at(sandbox.root(), sandbox.path())), c.expected);
  }
}

TEST(SystemValues, MissingLocaleKeyMeansEnglish) {
  const RegistrySandbox sandbox;
  EXPECT_EQ(locale_name_at(sandbox.root(), sandbox.path()), std::nullopt);
  EXPECT_EQ(language_for_locale(locale_name_at(sandbox.root(), sandbox.path())), Language::En);
}

TEST(SystemValues, BuildNumberFromRegistry) {
  struct Case {
    const char* name;
    DWORD type;  // REG_NONE: no value at all
    std::string bytes;
    std::uint32_t expected;
  };
  const std::uint32_t dword = 22631;
  const Case cases[] = {
      {"22631", REG_SZ, utf16_bytes(u"22631\0"sv), 22631},
      {"+22631", REG_SZ, utf16_bytes(u"+22631\0"sv), 22631},
      {"REG_EXPAND_SZ", REG_EXPAND_SZ, utf16_bytes(u"19045\0"sv), 19045},
      {"trailing NULs dropped before parsing", REG_SZ, utf16_bytes(u"19045\0\0"sv), 19045},
      {"22631 and a blank", REG_SZ, utf16_bytes(u"22631 \0"sv), 0},
      {"-1", REG_SZ, utf16_bytes(u"-1\0"sv), 0},
      {"empty", REG_SZ, utf16_bytes(u"\0"sv), 0},
      {"22631.1", REG_SZ, utf16_bytes(u"22631.1\0"sv), 0},
      {"eleven nines", REG_SZ, utf16_bytes(u"99999999999\0"sv), 0},
      {"REG_DWORD", REG_DWORD, std::string(reinterpret_cast<const char*>(&dword), 4), 0},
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

TEST(SystemValues, AutoLanguageFollowsTheUserLocale) {
  const std::optional<std::string> locale = tovima::sys::read_string_value(
      HKEY_CURRENT_USER, tovima::base::international_key, "LocaleName");
  EXPECT_EQ(tovima::base::user_locale_name(), locale);
  EXPECT_EQ(tovima::base::ui_language(Language::Auto), language_for_locale(locale));
}

}  // namespace
