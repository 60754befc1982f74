/*
 * Checks how update addresses are split, written back as text and resolved against a redirect.
 * Tables of cases feed parse_https_url and resolve_redirect, and a null expected value marks an
 * address that must be refused. Redirect results are compared through text(), so those cases lean
 * on the form that WritesItselfBack pins down.
 */
#include "update/https_url.h"

#include <gtest/gtest.h>

namespace tovima::update {
namespace {

TEST(HttpsUrl, SplitsHttpsAddressesAndRefusesOthers) {
  struct Case {
    const char* text;
    const char* host;  // nullptr: refused
    std::uint16_t port;
    const char* path;
  };
  const Case cases[] = {
      {"https://tovima.sarvint.com/releases/latest.json", "tovima.sarvint.com", 443, "/releases/latest.json"},
      {"HTTPS://Tovima.Sarvint.COM/a", "tovima.sarvint.com", 443, "/a"},
      {"https://localhost:8443/x?y=1#frag", "localhost", 8443, "/x?y=1"},
      {"https://localhost", "localhost", 443, "/"},
      {"https://localhost?q", "localhost", 443, "/?q"},
      {"https://[::1]:9000/p", "[::1]", 9000, "/p"},
      {"https://127.0.0.1/p", "127.0.0.1", 443, "/p"},
      {"http://tovima.sarvint.com/latest.json", nullptr, 0, nullptr},
      {"ftp://host/x", nullptr, 0, nullptr},
      {"https://", nullptr, 0, nullptr},
      {"https:///path", nullptr, 0, nullptr},
      {"https://user@host/x", nullptr, 0, nullptr},
      {"https://host:0/", nullptr, 0, nullptr},
      {"https://host:65536/", nullptr, 0, nullptr},
      {"https://host:/", nullptr, 0, nullptr},
      {"https://host:12a/", nullptr, 0, nullptr},
      {"https://ho st/", nullptr, 0, nullptr},
      {"https://host/a b", nullptr, 0, nullptr},
      {"https://host/\xc3\xa9", nullptr, 0, nullptr},
      {"https://[::1/", nullptr, 0, nullptr},
      {"https://[zz]/", nullptr, 0, nullptr},
      {"latest.json", nullptr, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const base::Result<HttpsUrl> result = parse_https_url(c.text);
    if (c.host == nullptr) {
      ASSERT_FALSE(result.ok());
      EXPECT_NE(result.error().find("invalid update address"), std::string::npos);
      // A refused case has no value to read, and its null host and path must not reach the
      // comparisons below.
      continue;
    }
    ASSERT_TRUE(result.ok()) << result.error();
    const HttpsUrl& url = result.value();
    EXPECT_EQ(url.host, c.host);
    EXPECT_EQ(url.port, c.port);
    EXPECT_EQ(url.path_and_query, c.path);
  }
}

TEST(HttpsUrl, WritesItselfBack) {
  // Port 443 is left out of the text and another port is kept; an empty path comes back as "/".
  EXPECT_EQ(parse_https_url("https://a.example/x").value().text(), "https://a.example/x");
  EXPECT_EQ(parse_https_url("https://a.example:444").value().text(), "https://a.example:444/");
}

TEST(HttpsUrl, FollowsRedirectsOnlyToHttps) {
  // The base has a port other than 443 so that the cases show when it is carried over:
  // "/other/latest.json?x=1" keeps 8443, while "//cdn.example/pkg.exe" brings its own host and
  // goes back to 443.
  const HttpsUrl from = parse_https_url("https://a.example:8443/releases/latest.json").value();
  struct Case {
    const char* location;
    const char* expected;  // nullptr: refused
  };
  const Case cases[] = {
      {"https://cdn.example/pkg.exe", "https://cdn.example/pkg.exe"},
      {"//cdn.example/pkg.exe", "https://cdn.example/pkg.exe"},
      {"/other/latest.json?x=1", "https://a.example:8443/other/latest.json?x=1"},
      {"http://cdn.example/pkg.exe", nullptr},
      {"HTTP://cdn.example/pkg.exe", nullptr},
      {"file:///c:/pkg.exe", nullptr},
      {"pkg.exe", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.location);
    const base::Result<HttpsUrl> result = resolve_redirect(from, c.location);
    if (c.expected == nullptr) {
      EXPECT_FALSE(result.ok());
    } else {
      ASSERT_TRUE(result.ok()) << result.error();
      EXPECT_EQ(result.value().text(), c.expected);
    }
  }
}

}  // namespace
}  // namespace tovima::update
