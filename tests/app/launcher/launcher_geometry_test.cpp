#include "app/launcher/launcher_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tovima::app {
namespace {

TEST(LauncherGeometry, PlacesTheBarOnTheMonitorsMiddle) {
  struct Case {
    const char* name;
    MonitorArea monitor;
    EffectiveChrome chrome;
    LauncherGeometry expected;
  };
  const Case cases[] = {
      // 640 + 152 wide, 74 + 48 + 104 high; x = (1920 - 792) / 2, y = 540 - (48 + 37).
      {"full hd, glass", {0, 0, 1920, 1080, 1.0}, EffectiveChrome::Glass, {564, 455, 792, 226}},
      {"full hd, solid", {0, 0, 1920, 1080, 1.0}, EffectiveChrome::Solid, {564, 455, 792, 226}},
      // No margins: the bar alone, y = 540 - 37.
      {"full hd, acrylic", {0, 0, 1920, 1080, 1.0}, EffectiveChrome::Acrylic, {640, 503, 640, 74}},
      // 792 x 1.5 = 1188, 226 x 1.5 = 339, 85 x 1.5 = 127.5 rounds away from zero to 128.
      {"scale 1.5", {0, 0, 1920, 1080, 1.5}, EffectiveChrome::Glass, {366, 412, 1188, 339}},
      // Panel 800 x 0.92 - 152 = 584, under the cap: 736 wide, (800 - 736) / 2 = 32.
      {"narrow monitor", {0, 0, 800, 600, 1.0}, EffectiveChrome::Glass, {32, 215, 736, 226}},
      // A second monitor left of the first: its own origin is added.
      {"monitor at negative x", {-1920, 0, 1920, 1080, 1.0}, EffectiveChrome::Glass,
       {-1356, 455, 792, 226}},
      // A monitor so narrow that the panel width goes negative: the window cannot.
      {"tiny monitor", {0, 0, 100, 100, 1.0}, EffectiveChrome::Glass, {4, -35, 92, 226}},
      {"zero scale counts as 1", {0, 0, 1920, 1080, 0.0}, EffectiveChrome::Glass,
       {564, 455, 792, 226}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(geometry_on_monitor(c.monitor, c.chrome), c.expected);
  }
}

TEST(LauncherGeometry, PointerCoordinatesTruncateAndSaturate) {
  constexpr auto max = std::numeric_limits<std::int32_t>::max();
  constexpr auto min = std::numeric_limits<std::int32_t>::min();
  EXPECT_EQ(pointer_coordinate(959.9), 959);
  EXPECT_EQ(pointer_coordinate(-0.7), 0);
  EXPECT_EQ(pointer_coordinate(-12.9), -12);
  EXPECT_EQ(pointer_coordinate(1e12), max);
  EXPECT_EQ(pointer_coordinate(-1e12), min);
  EXPECT_EQ(pointer_coordinate(std::nan("")), 0);
}

}  // namespace
}  // namespace tovima::app
