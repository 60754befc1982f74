/*
 * Checks the decisions behind the launcher's look: which effective chrome a setting gives, which
 * corner radius and tint the panel gets, and how a style change is traced. The transparency
 * preference and the Windows build go in as arguments, so the cases do not depend on the machine
 * that runs them.
 */
#include "app/launcher/chrome.h"

#include <gtest/gtest.h>

#include <optional>

namespace tovima::app {
namespace {

using base::Chrome;

// Only Auto consults the preference, and only a stored 0 turns it Solid; 7 or no value gives
// Glass. An explicit setting wins, as with Glass at 0.
TEST(Chrome, AutoFollowsTheTransparencyPreference) {
  struct Case {
    Chrome chrome;
    std::optional<std::uint32_t> transparency;
    EffectiveChrome expected;
  };
  const Case cases[] = {
      {Chrome::Auto, 0u, EffectiveChrome::Solid},
      {Chrome::Auto, 1u, EffectiveChrome::Glass},
      {Chrome::Auto, 7u, EffectiveChrome::Glass},
      {Chrome::Auto, std::nullopt, EffectiveChrome::Glass},  // missing or unreadable
      {Chrome::Glass, 0u, EffectiveChrome::Glass},
      {Chrome::Acrylic, 0u, EffectiveChrome::Acrylic},
      {Chrome::Solid, 1u, EffectiveChrome::Solid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.chrome));
    EXPECT_EQ(effective_chrome_for(c.chrome, c.transparency), c.expected);
  }
}

// What the pages dress the panel with: only the acrylic setting (never Auto) changes the
// radius, at Windows 11 (22000); the system tints its own backdrop from build 22523.
TEST(Chrome, PanelRadiusAndTintFollowTheSettingAndTheBuild) {
  struct Case {
    const char* name;
    Chrome chrome;
    std::uint32_t build;
    std::uint64_t radius;
    bool system_tint;
  };
  // Both borders are tested from either side: 21999 and 22000 for the radius, 22522 and 22523 for
  // the tint. An unreadable build comes in as 0 and so acts like an old one.
  const Case cases[] = {
      {"glass on Windows 10", Chrome::Glass, 19045, 16, true},
      {"auto on Windows 11", Chrome::Auto, 22631, 16, false},
      {"solid, build unreadable", Chrome::Solid, 0, 16, true},
      {"acrylic, build unreadable", Chrome::Acrylic, 0, 0, true},
      {"acrylic on Windows 10", Chrome::Acrylic, 19045, 0, true},
      {"acrylic, last build before Windows 11", Chrome::Acrylic, 21999, 0, true},
      {"acrylic, first Windows 11 build", Chrome::Acrylic, 22000, 8, true},
      {"acrylic, last build without the system's tint", Chrome::Acrylic, 22522, 8, true},
      {"acrylic, first build with the system's tint", Chrome::Acrylic, 22523, 8, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(panel_radius(c.chrome, c.build), c.radius);
    EXPECT_EQ(system_tint(c.build), c.system_tint);
  }
}

// The arguments go in as before and after pairs, the extended style first.
TEST(Chrome, StyleTraceLineShowsBothStylesBeforeAndAfter) {
  EXPECT_EQ(style_trace_message(0x40100, 0x180, 0x96080000, 0x96000000),
            "exstyle 0x40100->0x180  style 0x96080000->0x96000000");
}

}  // namespace
}  // namespace tovima::app
