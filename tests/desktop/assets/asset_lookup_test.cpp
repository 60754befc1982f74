/*
 * Checks the lookup that turns a request path into an embedded, Brotli-compressed file, with its
 * content type and, for pages, a security policy. One small constant table serves the tests: three
 * entries that decode properly and four that do not match their declared size or cannot be
 * decoded. Script hashes come from two lists, one shared by the pages and one belonging to a
 * single page, and they end up in the script directive of the policy. A lookup has three outcomes:
 * found, not found and damaged; the last two carry an empty body.
 */
#include "desktop/assets/asset_lookup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace tovima::desktop {
namespace {

// Streams written by hand after RFC 7932: the 22-bit window header, one uncompressed
// meta-block (its length minus one in 16 bits, then the bytes), an empty last meta-block.
constexpr std::uint8_t page_stream[] = {0x8b, 0x00, 0x80, 'h', 'i', 0x03};      // "hi"
constexpr std::uint8_t script_stream[] = {0x0b, 0x01, 0x80, 'x', '=', '1', 0x03};  // "x=1"
// "tovima " forty times, as `brotli -q 11 -w 22` compresses it (280 bytes decoded).
constexpr std::uint8_t style_stream[] = {
    0x1b, 0x17, 0x01, 0xf8, 0x8d, 0x94, 0x6e, 0xde, 0xb4, 0x0e, 0x4b, 0x7b,
    0xa3, 0x93, 0x20, 0x6d, 0x76, 0x31, 0x5b, 0x24, 0x70, 0x79, 0x1b, 0x00};
constexpr std::uint8_t truncated_stream[] = {0x0b, 0x01, 0x80, 'x', '='};
constexpr std::uint8_t corrupt_stream[] = {0xeb, 0x00};  // a reserved bit set

// The number in each row is the size after decoding. The lookup compares the decoded data with it,
// so a new entry needs the length of its content, not of its stream.
constexpr EmbeddedAsset assets[] = {
    {"/index.html", page_stream, 2},
    {"/assets/main-abcd1234.js", script_stream, 3},
    {"/assets/main-abcd1234.css", style_stream, 280},
    {"/long.js", script_stream, 2},        // decodes to more than it declares
    {"/short.js", script_stream, 4},       // to fewer
    {"/truncated.js", truncated_stream, 3},
    {"/corrupt.js", corrupt_stream, 3},
};
constexpr std::string_view globals[] = {"'sha256-shared'", "'sha256-search'", "'sha256-settings'"};
constexpr std::string_view index_own[] = {"'sha256-inline'"};
// The settings page has an empty list of its own and so receives just the shared hashes, while the
// index page gets one more.
constexpr PageScriptHashes per_page[] = {{"/settings.html", {}}, {"/index.html", index_own}};
constexpr AssetTable table{assets, globals, per_page};

constexpr std::string_view self[] = {"'self'"};
constexpr std::string_view images[] = {"'self'", "data:"};
constexpr PolicyDirective policy[] = {
    {"default-src", self}, {"img-src", images}, {"script-src", self}};

TEST(AssetLookup, ServesAnEntryDecodedWithTheTypeOfItsExtension) {
  struct Case {
    std::string_view path;
    std::string expected_body;
    std::string_view expected_type;
  };
  std::string tovimas;
  // Seven bytes repeated 40 times make the 280 that the style sheet entry declares.
  for (int i = 0; i < 40; ++i) tovimas += "tovima ";
  const Case cases[] = {
      {"/index.html", "hi", "text/html"},
      {"/assets/main-abcd1234.js", "x=1", "text/javascript"},
      {"/assets/main-abcd1234.css", tovimas, "text/css"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const AssetResponse response = look_up_asset(table, policy, c.path);
    EXPECT_EQ(response.status, AssetStatus::Found);
    EXPECT_EQ(response.body, c.expected_body);
    EXPECT_EQ(response.content_type, c.expected_type);
  }
}

TEST(AssetLookup, GivesAPageItsPolicyWithEveryScriptItMayRun) {
  // The script directive keeps its own source first, then takes the three shared hashes and the
  // page's inline one; the other directives stay as given.
  const AssetResponse page = look_up_asset(table, policy, "/index.html");
  EXPECT_EQ(page.content_security_policy,
            "default-src 'self'; img-src 'self' data:; script-src 'self' 'sha256-shared' "
            "'sha256-search' 'sha256-settings' 'sha256-inline'");
  EXPECT_EQ(look_up_asset(table, policy, "/assets/main-abcd1234.js").content_security_policy, "")
      << "only pages carry the policy";
}

TEST(AssetLookup, FindsOnlyTheExactPath) {
  // Paths are compared byte for byte, with no decoding, case folding or dot resolution, so a
  // caller must strip the query and fragment itself. The row with an explicit length of 12
  // includes the NUL after the 11 characters of "/index.html"; built from a plain literal, the
  // view would stop before it and match.
  const std::string_view misses[] = {
      "/nothing.html",
      "index.html",                        // no leading slash
      "/Index.html",                       // case
      "/INDEX.HTML",
      "/assets/../index.html",             // dot segments are not resolved
      "/./index.html",
      "/assets/main-abcd1234.js/..",
      "/%2e%2e/index.html",                // nor percent-encoded ones
      "/%69ndex.html",                     // nor any escape
      "/index.html?lang=en",               // a query left on the path
      "/index.html#top",                   // a fragment
      "/index.html/",
      "//index.html",
      "/index.html ",
      std::string_view("/index.html\0", 12),
      "",
      "/",
  };
  for (std::string_view path : misses) {
    SCOPED_TRACE(std::string(path));
    const AssetResponse response = look_up_asset(table, policy, path);
    EXPECT_EQ(response.status, AssetStatus::NotFound);
    EXPECT_EQ(response.body, "");
  }
}

TEST(AssetLookup, ReportsAnEntryThatDoesNotDecodeToItsDeclaredSizeAsDamaged) {
  // The script stream yields three bytes, so declaring 2 or 4 is as much a fault as a stream that
  // is cut off or malformed. Damage is reported apart from a missing path.
  for (std::string_view path : {"/long.js", "/short.js", "/truncated.js", "/corrupt.js"}) {
    SCOPED_TRACE(std::string(path));
    const AssetResponse response = look_up_asset(table, policy, path);
    EXPECT_EQ(response.status, AssetStatus::Damaged);
    EXPECT_EQ(response.body, "") << "nothing of a damaged entry is served";
  }
}

TEST(AssetLookup, KnowsTheContentTypeOfEveryKindOfFileThePagesUse) {
  // The extension is matched without regard to case, as ".SVG" shows, and only in the last
  // component, so the dot in "folder.d" does not count. Unknown or absent extensions fall back to
  // a generic binary type.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"/index.html", "text/html"},
      {"/assets/i18n-0a1b2c3d.js", "text/javascript"},
      {"/assets/settings-0a1b2c3d.css", "text/css"},
      {"/assets/128x128-0a1b2c3d.png", "image/png"},
      {"/logo.SVG", "image/svg+xml"},
      {"/data.json", "application/json"},
      {"/font.woff2", "font/woff2"},
      {"/README", "application/octet-stream"},
      {"/folder.d/README", "application/octet-stream"},
      {"/archive.tar.gz", "application/octet-stream"},
  };
  for (const auto& [path, expected] : cases) EXPECT_EQ(content_type_for(path), expected) << path;
}

TEST(ScriptHashes, AreTheGlobalOnesFollowedByThePagesOwn) {
  // The order is checked as well as the content, because the policy text lists the hashes in this
  // same order.
  EXPECT_EQ(script_hashes_for(table, "/index.html"),
            (std::vector<std::string_view>{"'sha256-shared'", "'sha256-search'",
                                           "'sha256-settings'", "'sha256-inline'"}));
  EXPECT_EQ(script_hashes_for(table, "/settings.html"),
            (std::vector<std::string_view>{"'sha256-shared'", "'sha256-search'",
                                           "'sha256-settings'"}));
}

TEST(PagePolicy, JoinsTheDirectivesInOrderAndExtendsOnlyScriptSrc) {
  static constexpr std::string_view styles[] = {"'self'", "'unsafe-inline'"};
  static constexpr PolicyDirective without_scripts[] = {{"default-src", self}, {"style-src", styles}};
  static constexpr std::string_view extra[] = {"'sha256-x'"};
  // Without a script directive the extra hash has nowhere to go: it is dropped, and no directive
  // is added for it.
  EXPECT_EQ(policy_text(without_scripts, extra), "default-src 'self'; style-src 'self' 'unsafe-inline'");
  EXPECT_EQ(policy_text(policy), "default-src 'self'; img-src 'self' data:; script-src 'self'");
  // No directives give an empty text, without a stray separator.
  EXPECT_EQ(policy_text({}), "");
}

}  // namespace
}  // namespace tovima::desktop
