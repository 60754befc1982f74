// The native build has no Windows user locale: an automatic language is English there.
// (Under Wine the test prefix's pt-BR locale is read: system_values_win_test.cpp.)
#include <gtest/gtest.h>

#include "base/messages.h"

namespace tovima::base {
namespace {

TEST(UserLocaleNative, AutomaticLanguageIsEnglish) {
  EXPECT_EQ(user_locale_name(), std::nullopt);
  EXPECT_EQ(ui_language(Language::Auto), Language::En);
}

}  // namespace
}  // namespace tovima::base
