// Where the launcher goes and how big it is: the middle of the monitor under the mouse
// pointer, the search bar's middle on the monitor's middle line.
//
// Pure arithmetic on plain values, so every rule is tested without a screen; the window
// code feeds it the monitor the framework reports.
//
// Worked example, a 1920 x 1080 monitor at (0, 0), scale 1, glass: the panel may take
// 1920 x 0.92 - 152 = 1614.4 logical pixels, capped at 640; the window adds the 152 px of
// side margins (792 wide) and the 48 + 104 px above and below the 74 px bar (226 high),
// and sits at (564, 455) so that the bar's middle is on line 540.
#pragma once

#include <cstdint>

#include "app/launcher/chrome.h"

namespace tovima::app {

// A monitor's rectangle in physical pixels and its scale (physical per logical pixel).
struct MonitorArea {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  double scale = 1.0;
};

// The launcher's outer rectangle in physical pixels, virtual-screen coordinates.
struct LauncherGeometry {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  friend bool operator==(const LauncherGeometry&, const LauncherGeometry&) = default;
};

// The geometry on `monitor` for the given effective chrome, whose shadow margins
// (chrome.h) surround the bar. A scale that is not positive and finite counts as 1.
LauncherGeometry geometry_on_monitor(const MonitorArea& monitor, EffectiveChrome chrome);

// A pointer coordinate as the monitor look-up takes it: truncated toward zero, saturated
// at the 32-bit limits, NaN as 0.
std::int32_t pointer_coordinate(double value);

}  // namespace tovima::app
