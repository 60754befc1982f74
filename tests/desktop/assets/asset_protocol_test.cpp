/*
 * Checks the step from a full request address to an HTTP answer, which puts origin checks, status
 * codes and headers on top of the asset table. A request for another origin is refused before its
 * path matters, and one for the pages' own origin is answered from a small constant table. Pages
 * also carry a policy that has to admit the bridge script, so the last test ties the published
 * hash to the script's actual bytes.
 */
#include "desktop/assets/asset_protocol.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "base/base64.h"
#include "desktop/bridge/bridge_script.h"
#include "support/sha256.h"

namespace tovima::desktop {
namespace {

// Brotli streams of one uncompressed meta-block (RFC 7932), written by hand.
constexpr std::uint8_t page_stream[] = {0x8b, 0x00, 0x80, 'h', 'i', 0x03};         // "hi"
constexpr std::uint8_t script_stream[] = {0x0b, 0x01, 0x80, 'x', '=', '1', 0x03};  // "x=1"
constexpr std::uint8_t corrupt_stream[] = {0xeb, 0x00};

constexpr EmbeddedAsset assets[] = {
    {"/index.html", page_stream, 2},
    {"/assets/main-abcd1234.js", script_stream, 3},
    {"/broken.js", corrupt_stream, 3},
};
constexpr std::string_view globals[] = {"'sha256-shared'"};
constexpr PageScriptHashes per_page[] = {{"/index.html", {}}};
constexpr AssetTable table{assets, globals, per_page};
constexpr std::string_view self[] = {"'self'"};
constexpr PolicyDirective policy[] = {{"default-src", self}, {"script-src", self}};

std::string header(const HttpAnswer& answer, const std::string& name) {
  for (const auto& [key, value] : answer.headers) {
    if (key == name) return value;
  }
  return "(none)";
}

TEST(AssetProtocol, AnswersOurOriginFromTheTableAndRefusesEverythingElse) {
  struct Case {
    const char* uri;
    int status;
    std::string body;
    std::string type;
  };
  // The query and fragment are cut off before the lookup, so the second row finds the page. An
  // unknown path gives 404, a damaged entry 500 and a foreign origin 403. The host that merely
  // begins with "tovima.invalid" shows that the whole host is compared, not a prefix.
  const Case cases[] = {
      {"https://tovima.invalid/index.html", 200, "hi", "text/html"},
      {"https://tovima.invalid/index.html?x=1#top", 200, "hi", "text/html"},
      {"https://tovima.invalid/assets/main-abcd1234.js", 200, "x=1", "text/javascript"},
      {"https://tovima.invalid/", 404, "", "(none)"},
      {"https://tovima.invalid/INDEX.html", 404, "", "(none)"},
      {"https://tovima.invalid/assets/../index.html", 404, "", "(none)"},
      {"https://tovima.invalid/broken.js", 500, "", "(none)"},
      {"https://example.com/index.html", 403, "", "(none)"},
      {"https://tovima.invalid.example.com/index.html", 403, "", "(none)"},
      {"file:///C:/Windows/win.ini", 403, "", "(none)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri);
    const HttpAnswer answer = answer_page_request(table, policy, c.uri);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.body, c.body);
    EXPECT_EQ(header(answer, "Content-Type"), c.type);
  }
}

TEST(AssetProtocol, HtmlCarriesThePolicyAdmittingThePagesScriptsAndTheBridge) {
  const HttpAnswer page = answer_page_request(table, policy, "https://tovima.invalid/index.html");
  // The bridge hash comes after the table's own hashes. A browser enforcing this policy would
  // block the inline bridge script without it.
  EXPECT_EQ(header(page, "Content-Security-Policy"),
            "default-src 'self'; script-src 'self' 'sha256-shared' " + std::string(bridge_script_hash()));
  const HttpAnswer script = answer_page_request(table, policy, "https://tovima.invalid/assets/main-abcd1234.js");
  EXPECT_EQ(header(script, "Content-Security-Policy"), "(none)");
  // The callable form has to give the same headers as the direct call, policy included.
  const RequestAnswerer answerer = asset_request_answerer(table, policy);
  EXPECT_EQ(answerer("https://tovima.invalid/index.html").headers, page.headers);
}

TEST(BridgeScript, IsEmbeddedWithTheHashOfItsBytes) {
  EXPECT_NE(bridge_script_text().find("__TOVIMA__"), std::string_view::npos);
  // Computed afresh from the embedded text, so a script edited without renewing its hash fails
  // here.
  const auto digest = test_support::sha256(bridge_script_text());
  const std::string expected =
      "'sha256-" + base::base64_encode({reinterpret_cast<const char*>(digest.data()), digest.size()}) + "'";
  EXPECT_EQ(bridge_script_hash(), expected);
}

}  // namespace
}  // namespace tovima::desktop
