/*
 * Checks that env_var returns a variable's bytes unchanged, tells an empty value from an unset
 * one, and finds nothing for names that cannot match. Variables are set through ScopedEnvVar,
 * whose effect lasts for the enclosing block.
 */
#include "base/env_var.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/scoped_env_var.h"

namespace tovima::base {
namespace {

using test_support::ScopedEnvVar;

TEST(EnvVar, SetButEmptyIsNotUnset) {
  {
    const ScopedEnvVar empty("TOVIMA_TEST_EMPTY", "");
    EXPECT_EQ(env_var("TOVIMA_TEST_EMPTY"), std::string());
  }
  EXPECT_EQ(env_var("TOVIMA_TEST_EMPTY"), std::nullopt);
  const ScopedEnvVar unset("TOVIMA_TEST_UNSET", std::nullopt);
  EXPECT_EQ(env_var("TOVIMA_TEST_UNSET"), std::nullopt);
}

TEST(EnvVar, ValuesComeBackAsSet) {
  const ScopedEnvVar plain("TOVIMA_TEST_VALUE", "C:\\Windows");
  EXPECT_EQ(env_var("TOVIMA_TEST_VALUE"), "C:\\Windows");
  // The literal is split because an e right after \xB5 would be read as another hex digit.
  const ScopedEnvVar accented("TOVIMA_TEST_ACCENT", "Configura\xC3\xA7\xC3\xB5" "es \xF0\x9F\x98\x80");
  EXPECT_EQ(env_var("TOVIMA_TEST_ACCENT"), "Configura\xC3\xA7\xC3\xB5" "es \xF0\x9F\x98\x80");
}

TEST(EnvVar, NamesThatNameNothing) {
  const ScopedEnvVar set("TOVIMA_TEST_SET", "x");
  EXPECT_EQ(env_var(""), std::nullopt);
  // The 16 bytes are the 15 characters of a variable that is set plus a zero byte; cutting the
  // name at that byte would find "x".
  EXPECT_EQ(env_var(std::string_view("TOVIMA_TEST_SET\0", 16)), std::nullopt);
  // Not UTF-8: no variable is looked up under a name spelled some other way.
  EXPECT_EQ(env_var("TOVIMA_TEST_\xFF"), std::nullopt);
}

}  // namespace
}  // namespace tovima::base
