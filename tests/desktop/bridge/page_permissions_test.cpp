/*
 * Checks the two gates a page passes before it may act: whether its address belongs to the
 * application's own origin, and whether its window's label is granted the operation. Addresses are
 * compared as written, and the permission check needs both to hold. The checks report a refusal as
 * text and consent as an empty optional.
 */
#include "desktop/bridge/page_permissions.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "desktop/bridge/page_origin.h"

namespace tovima::desktop {
namespace {

TEST(PageOrigin, AcceptsOnlyOurOwnOriginWrittenExactly) {
  struct Case {
    const char* uri;
    // Empty means the address is not ours; is_page_origin must agree with that in every case.
    std::optional<std::string> path;
  };
  // Query and fragment are cut from the path, and an address with no path yields "/". What follows
  // the host decides the look-alikes: ".", "@" or ":" right after it makes a different origin, so
  // a plain prefix comparison would wrongly accept them.
  const Case cases[] = {
      {"https://tovima.invalid/index.html", "/index.html"},
      {"https://tovima.invalid/assets/main-abc.js?v=1#top", "/assets/main-abc.js"},
      {"https://tovima.invalid", "/"},
      {"https://tovima.invalid?x", "/"},
      {"https://tovima.invalid.example.com/index.html", std::nullopt},
      {"https://tovima.invalid@example.com/index.html", std::nullopt},
      {"https://tovima.invalid:8443/index.html", std::nullopt},
      {"http://tovima.invalid/index.html", std::nullopt},
      {"https://example.com/https://tovima.invalid/", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uri);
    EXPECT_EQ(page_path(c.uri), c.path);
    EXPECT_EQ(is_page_origin(c.uri), c.path.has_value());
  }
  // The slash is added only when the page name lacks one.
  EXPECT_EQ(page_url("index.html"), "https://tovima.invalid/index.html");
  EXPECT_EQ(page_url("/settings.html"), "https://tovima.invalid/settings.html");
}

TEST(PagePermissions, GrantWhatThePagesUseToBothWindowsOfOurOrigin) {
  const char* ours = "https://tovima.invalid/index.html";
  struct Case {
    const char* name;
    PageOperation operation;
    const char* label;
    const char* uri;
    bool allowed;
  };
  // The refused rows break one condition at a time: first the label with our own address, then the
  // address with a granted label. Labels are case-sensitive, so "Main" is not "main".
  const Case cases[] = {
      {"search page scale factor", PageOperation::ScaleFactor, "main", ours, true},
      {"search page inner size", PageOperation::InnerSize, "main", ours, true},
      {"search page set size", PageOperation::SetSize, "main", ours, true},
      {"settings page show", PageOperation::Show, "settings", ours, true},
      {"settings page focus", PageOperation::SetFocus, "settings", ours, true},
      {"settings page close", PageOperation::Close, "settings", ours, true},
      {"drag on either window", PageOperation::StartDragging, "settings", ours, true},
      {"subscribe", PageOperation::Listen, "main", ours, true},
      {"labels match exactly", PageOperation::Show, "Main", ours, false},
      {"another window", PageOperation::Show, "probe", ours, false},
      {"an empty label", PageOperation::Close, "", ours, false},
      {"a foreign page in our window", PageOperation::SetSize, "main",
       "https://example.com/index.html", false},
      {"a look-alike host", PageOperation::Listen, "main", "https://tovima.invalid.example.com/",
       false},
      {"a data document", PageOperation::Close, "settings", "data:text/html,hi", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<std::string> refusal = check_page_permission(c.operation, c.label, c.uri);
    // A returned text is a refusal, hence the negation; it is printed when an expected grant was
    // refused.
    EXPECT_EQ(!refusal.has_value(), c.allowed) << refusal.value_or("");
  }
}

// The address is ours, so only the label can cause the refusal, and the text must name both the
// operation, in its "window:set-size" spelling, and that label.
TEST(PagePermissions, RefusalsSayWhatWasRefused) {
  const auto refusal =
      check_page_permission(PageOperation::SetSize, "probe", "https://tovima.invalid/index.html");
  ASSERT_TRUE(refusal);
  EXPECT_NE(refusal->find("window:set-size"), std::string::npos);
  EXPECT_NE(refusal->find("\"probe\""), std::string::npos);
  // False here means accepted, since the result is an optional refusal.
  EXPECT_FALSE(check_page_origin("https://tovima.invalid/settings.html"));
  EXPECT_TRUE(check_page_origin("https://example.com/"));
}

}  // namespace
}  // namespace tovima::desktop
