/*
 * Checks the parsing and ordering of semantic versions. parse_semantic_version gives no value for
 * text outside the grammar, and compare_versions orders two parsed versions by a sign. The
 * ordering tests compare neighbours in ascending lists, and a separate test shows that build
 * metadata leaves the order unchanged.
 */
#include "update/semver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovima::update {
namespace {

TEST(SemanticVersion, ReadsTheGrammarAndRefusesEverythingElse) {
  struct Case {
    const char* text;
    bool valid;
  };
  // A number must fit in 64 bits: 2^64 - 1 is accepted and one more is refused, not wrapped to 0.
  // Blanks around the text are refused, not trimmed. Leading zeros are refused in the three
  // numbers and in numeric pre-release fields, but "1.0.0-0.3.7" passes because a lone 0 is
  // allowed.
  const Case cases[] = {
      {"1.0.1", true},
      {"0.0.0", true},
      {"10.20.30", true},
      {"1.0.0-alpha", true},
      {"1.0.0-alpha.1", true},
      {"1.0.0-0.3.7", true},
      {"1.0.0-x-y-z.--", true},
      {"1.0.0+20130313144700", true},
      {"1.0.0-beta+exp.sha.5114f85", true},
      {"18446744073709551615.0.0", true},  // 2^64 - 1
      {"", false},
      {"1", false},
      {"1.0", false},
      {"1.0.0.0", false},
      {"v1.0.0", false},
      {" 1.0.0", false},
      {"1.0.0 ", false},
      {"01.0.0", false},
      {"1.02.0", false},
      {"1.0.0-01", false},         // numeric pre-release with a leading zero
      {"1.0.0-", false},
      {"1.0.0-alpha..1", false},
      {"1.0.0+", false},
      {"1.0.0+a..b", false},
      {"1.0.0-al_pha", false},
      {"18446744073709551616.0.0", false},  // 2^64
      {"1.-1.0", false},
      {"1..0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(parse_semantic_version(c.text).has_value(), c.valid);
  }
}

TEST(SemanticVersion, KeepsItsParts) {
  const auto version = parse_semantic_version("2.13.4-rc.1+build.7");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->major, 2u);
  EXPECT_EQ(version->minor, 13u);
  EXPECT_EQ(version->patch, 4u);
  // The pre-release is split at its dots, since precedence compares it field by field; the build
  // metadata stays one string.
  EXPECT_EQ(version->prerelease, (std::vector<std::string>{"rc", "1"}));
  EXPECT_EQ(version->build, "build.7");
}

// Each list is in ascending precedence, taken from semver.org's examples and extended at
// the boundaries that a string or a per-field comparison would get wrong.
TEST(SemanticVersion, ComparesByPrecedence) {
  // Text order would put "1.0.10" before "1.0.2" and "beta.11" before "beta.2". A pre-release
  // ranks below its release, and one that is the start of a longer one ranks below it: "alpha"
  // before "alpha.1".
  const std::vector<std::vector<const char*>> ascending = {
      {"1.0.0-alpha", "1.0.0-alpha.1", "1.0.0-alpha.beta", "1.0.0-beta", "1.0.0-beta.2", "1.0.0-beta.11",
       "1.0.0-rc.1", "1.0.0"},
      {"1.0.0", "2.0.0", "2.1.0", "2.1.1"},
      {"1.0.1", "1.0.2", "1.0.10", "1.1.0", "1.10.0", "9.0.0", "10.0.0"},
      {"1.0.0-2", "1.0.0-10", "1.0.0-a", "1.0.0-b"},  // numbers numerically, below letters
      {"1.0.0-A", "1.0.0-Z", "1.0.0-a"},              // ASCII order
      {"1.0.1-rc.1", "1.0.1"},
  };
  for (const auto& list : ascending) {
    // Written as i + 1 < size() because size() - 1 would wrap around for an empty list.
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
      SCOPED_TRACE(std::string(list[i]) + " < " + list[i + 1]);
      const auto lower = parse_semantic_version(list[i]);
      const auto higher = parse_semantic_version(list[i + 1]);
      ASSERT_TRUE(lower && higher);
      // Both directions are checked, so a comparison that gave the same sign whatever the order of
      // its arguments would fail.
      EXPECT_TRUE(compare_versions(*lower, *higher) < 0);
      EXPECT_TRUE(compare_versions(*higher, *lower) > 0);
    }
  }
}

TEST(SemanticVersion, IgnoresBuildMetadataForPrecedence) {
  const auto a = parse_semantic_version("1.0.1+a");
  const auto b = parse_semantic_version("1.0.1+zzz.9");
  const auto c = parse_semantic_version("1.0.1");
  ASSERT_TRUE(a && b && c);
  // Equal precedence does not mean equal text: check_release_comment still tells "1.0.2" from
  // "1.0.2+b2".
  EXPECT_TRUE(compare_versions(*a, *b) == 0);
  EXPECT_TRUE(compare_versions(*a, *c) == 0);
}

}  // namespace
}  // namespace tovima::update
