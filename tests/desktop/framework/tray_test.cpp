/*
 * Checks that a text menu item is made only when its accelerator, if there is one, parses as a
 * shortcut.
 */
#include "desktop/framework/tray.h"

#include <gtest/gtest.h>

namespace tovima::desktop {
namespace {

TEST(MakeTextItem, KeepsAKnownAcceleratorAsGivenAndRefusesAnUnknownOne) {
  const std::optional<MenuItem> with = make_text_item("settings", "Settings…", true, "Ctrl+Comma");
  ASSERT_TRUE(with);
  EXPECT_EQ(with->kind, MenuItem::Kind::Text);
  EXPECT_EQ(with->id, "settings");
  EXPECT_EQ(with->text, "Settings…");
  EXPECT_EQ(with->accelerator, "Ctrl+Comma");

  const std::optional<MenuItem> lower = make_text_item("open", "Open", true, "alt+space");
  ASSERT_TRUE(lower);
  // The accelerator keeps the caller's spelling; it is not rewritten to "Alt+Space".
  EXPECT_EQ(lower->accelerator, "alt+space");

  EXPECT_FALSE(make_text_item("open", "Open", true, "Ctrl+"));
  EXPECT_FALSE(make_text_item("open", "Open", true, ""));

  // No accelerator is given as nullopt and stored as empty text, whereas an empty string passed in
  // is refused as a bad shortcut.
  const std::optional<MenuItem> without = make_text_item("quit", "Quit", false, std::nullopt);
  ASSERT_TRUE(without);
  EXPECT_EQ(without->accelerator, "");
  EXPECT_FALSE(without->enabled);
}

}  // namespace
}  // namespace tovima::desktop
