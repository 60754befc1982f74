/*
 * Checks how the JSON text of a release becomes a ReleaseDescription, and what is refused on the
 * way. The package's address and signature come from the windows-x86_64 entry under "platforms",
 * or from the top level where there is no "platforms". Refusals are told apart by a part of the
 * error text, and a last test walks the size limit from both sides. The signature is only carried
 * along as text here, not verified.
 */
#include "update/release_description.h"

#include <gtest/gtest.h>

#include <string>

namespace tovima::update {
namespace {

// The linux entry comes first and differs in both address and signature, so a reader that took the
// first entry would fail the test.
constexpr const char* k_full = R"({
  "version": "1.0.2",
  "notes": "Faster search",
  "pub_date": "2026-12-17T12:00:00Z",
  "platforms": {
    "linux-x86_64": { "url": "https://x.example/linux.tar.gz", "signature": "bGludXg=" },
    "windows-x86_64": { "url": "https://x.example/tovima-1.0.2-setup.exe", "signature": "c2ln" }
  }
})";

TEST(ReleaseDescription, ReadsTheWindowsEntry) {
  const base::Result<ReleaseDescription> result = parse_release_description(k_full);
  ASSERT_TRUE(result.ok()) << result.error();
  const ReleaseDescription& release = result.value();
  EXPECT_EQ(release.version, "1.0.2");
  EXPECT_EQ(release.notes, "Faster search");
  EXPECT_EQ(release.pub_date, "2026-12-17T12:00:00Z");
  // The address is held in parsed form, so it is compared through text(); the signature stays the
  // base64 text that stood in the JSON.
  EXPECT_EQ(release.url.text(), "https://x.example/tovima-1.0.2-setup.exe");
  EXPECT_EQ(release.signature, "c2ln");
}

TEST(ReleaseDescription, WithoutPlatformsTakesTheTopLevelPackage) {
  // The unknown "future_key" holds nested values and must be skipped without an error, so that
  // later descriptions may add fields. "notes" is optional and comes out empty when it is missing.
  const base::Result<ReleaseDescription> result = parse_release_description(
      R"({"version":"2.0.0","url":"https://x.example/p.exe","signature":"c2ln","future_key":[1,{}]})");
  ASSERT_TRUE(result.ok()) << result.error();
  const ReleaseDescription& release = result.value();
  EXPECT_EQ(release.url.text(), "https://x.example/p.exe");
  EXPECT_EQ(release.notes, "");
}

TEST(ReleaseDescription, RefusesWhatCannotBeTrusted) {
  struct Case {
    const char* name;
    std::string text;
    const char* reason;  // expected inside the error text
  };
  // A valid address and signature without the surrounding braces, so a row can put them at the top
  // level or inside an entry and break something else.
  const std::string package = R"("url":"https://x.example/p.exe","signature":"c2ln")";
  // A repeated "version" or platform entry is refused rather than settled by taking the first or
  // the last: with "1.0.0" and "9.0.0" in one text, two readers could otherwise disagree on what
  // is offered. Optional fields may be missing, but must be text when present.
  const Case cases[] = {
      {"empty", "", "invalid release description"},
      {"bad json", R"({"version":"1.0.2",)", "invalid release description"},
      {"trailing garbage", R"({"version":"1.0.2",)" + package + "} x", "invalid release description"},
      {"not an object", R"(["1.0.2"])", "not an object"},
      {"missing version", "{" + package + "}", "\"version\" is missing"},
      {"version a number", R"({"version":102,)" + package + "}", "\"version\" is an integer"},
      {"version not semantic", R"({"version":"v1.0.2",)" + package + "}", "not a semantic version"},
      {"repeated version", R"({"version":"1.0.0","version":"9.0.0",)" + package + "}", "\"version\" appears twice"},
      {"notes not text", R"({"version":"1.0.2","notes":["a"],)" + package + "}", "\"notes\" is an array"},
      {"pub_date not text", R"({"version":"1.0.2","pub_date":1,)" + package + "}", "\"pub_date\""},
      {"wrong platform",
       R"({"version":"1.0.2","platforms":{"darwin-aarch64":{"url":"https://x.example/a","signature":"c2ln"}}})",
       "no package for windows-x86_64"},
      {"platforms not an object", R"({"version":"1.0.2","platforms":[]})", "\"platforms\" is not an object"},
      {"entry not an object", R"({"version":"1.0.2","platforms":{"windows-x86_64":"https://x.example/a"}})",
       "entry is not an object"},
      {"repeated entry",
       R"({"version":"1.0.2","platforms":{"windows-x86_64":{)" + package + R"(},"windows-x86_64":{}}})",
       "appears twice"},
      {"entry without url", R"({"version":"1.0.2","platforms":{"windows-x86_64":{"signature":"c2ln"}}})",
       "\"url\" is missing"},
      {"entry without signature",
       R"({"version":"1.0.2","platforms":{"windows-x86_64":{"url":"https://x.example/a"}}})",
       "\"signature\" is missing"},
      {"empty signature",
       R"({"version":"1.0.2","platforms":{"windows-x86_64":{"url":"https://x.example/a","signature":""}}})",
       "\"signature\" is empty"},
      {"plain http package",
       R"({"version":"1.0.2","platforms":{"windows-x86_64":{"url":"http://x.example/a","signature":"c2ln"}}})",
       "only https"},
      {"no package at all", R"({"version":"1.0.2"})", "\"url\" is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const base::Result<ReleaseDescription> result = parse_release_description(c.text);
    // Must stop the test before error() is read from a result that may hold a value.
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find(c.reason), std::string::npos) << result.error();
  }
}

TEST(ReleaseDescription, RefusesATextOverTheSizeLimit) {
  const std::string head = R"({"version":"1.0.2","url":"https://x.example/p.exe","signature":"c2ln","notes":")";
  // The 2 stands for the closing quote and brace, so the text is exactly
  // max_release_description_bytes long and still valid JSON. The size is therefore the only thing
  // these two texts test.
  std::string at_limit = head + std::string(max_release_description_bytes - head.size() - 2, 'n') + "\"}";
  ASSERT_EQ(at_limit.size(), max_release_description_bytes);
  EXPECT_TRUE(parse_release_description(at_limit).ok());

  // One character more than above, 1,048,577 bytes in all: the limit itself is allowed and the
  // next byte is not.
  std::string over = head + std::string(max_release_description_bytes - head.size() - 1, 'n') + "\"}";
  const base::Result<ReleaseDescription> result = parse_release_description(over);
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.error().find("larger than 1048576 bytes"), std::string::npos);
}

}  // namespace
}  // namespace tovima::update
