#include "app/launcher_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tovima::app {
namespace {

// The transparent border around the panel, where the glass and solid styles draw their
// own shadow. Acrylic has none: Windows draws that backdrop right up to the window edge.
constexpr double side_margins = 152;   // left and right together
constexpr double top_margin = 48;
constexpr double bottom_margin = 104;

constexpr double width_share = 0.92;    // never wider than this part of the monitor
constexpr double panel_width_cap = 640; // the widest search panel
constexpr double bar_height = 74;
constexpr double bar_half_height = 37;  // puts the bar's middle on the monitor's middle

// Rounds half away from zero (std::round), then clamps into the target's range.
std::uint32_t round_to_u32(double value) {
  const double rounded = std::round(value);
  if (!(rounded > 0)) return 0;
  constexpr double top = std::numeric_limits<std::uint32_t>::max();
  return rounded >= top ? std::numeric_limits<std::uint32_t>::max()
                        : static_cast<std::uint32_t>(rounded);
}

std::int32_t saturate_i32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

EffectiveChrome effective_chrome_for(base::Chrome chrome,
                                     std::optional<std::uint32_t> enable_transparency) {
  switch (chrome) {
    case base::Chrome::Glass: return EffectiveChrome::Glass;
    case base::Chrome::Acrylic: return EffectiveChrome::Acrylic;
    case base::Chrome::Solid: return EffectiveChrome::Solid;
    case base::Chrome::Auto: break;
  }
  return enable_transparency == 0u ? EffectiveChrome::Solid : EffectiveChrome::Glass;
}

std::int32_t pointer_coordinate(double value) {
  if (std::isnan(value)) return 0;
  constexpr double low = std::numeric_limits<std::int32_t>::min();
  constexpr double high = std::numeric_limits<std::int32_t>::max();
  if (value <= low) return std::numeric_limits<std::int32_t>::min();
  if (value >= high) return std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value);  // truncates toward zero
}

LauncherGeometry geometry_on_monitor(const MonitorArea& monitor, EffectiveChrome chrome) {
  const double scale = std::isfinite(monitor.scale) && monitor.scale > 0 ? monitor.scale : 1.0;
  const bool acrylic = chrome == EffectiveChrome::Acrylic;
  const double sides = acrylic ? 0 : side_margins;
  const double top = acrylic ? 0 : top_margin;
  const double bottom = acrylic ? 0 : bottom_margin;

  const double panel = std::min(monitor.width / scale * width_share - sides, panel_width_cap);
  LauncherGeometry geometry;
  geometry.width = round_to_u32((panel + sides) * scale);
  geometry.height = round_to_u32((bar_height + top + bottom) * scale);

  const double offset = std::round((top + bar_half_height) * scale);
  const std::int64_t v = offset >= 2147483647.0 ? std::numeric_limits<std::int32_t>::max()
                                                : static_cast<std::int64_t>(offset);
  const std::int64_t dx =
      (static_cast<std::int64_t>(monitor.width) - static_cast<std::int64_t>(geometry.width)) / 2;
  geometry.x = saturate_i32(monitor.x + saturate_i32(dx));
  geometry.y = saturate_i32(monitor.y + static_cast<std::int64_t>(monitor.height / 2) -
                            saturate_i32(v));
  return geometry;
}

}  // namespace tovima::app
