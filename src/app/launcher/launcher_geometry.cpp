#include "app/launcher/launcher_geometry.h"

#include <algorithm>
#include <cmath>

#include "base/saturate.h"

namespace tovima::app {
namespace {

constexpr double width_share = 0.92;    // never wider than this part of the monitor
constexpr double panel_width_cap = 640; // the widest search panel
constexpr double bar_height = 74;
constexpr double bar_half_height = 37;  // puts the bar's middle on the monitor's middle

// Rounds half away from zero (std::round), then clamps into the target's range.
std::uint32_t round_to_u32(double value) { return base::saturate_cast<std::uint32_t>(std::round(value)); }

}  // namespace

std::int32_t pointer_coordinate(double value) { return base::saturate_cast<std::int32_t>(value); }

LauncherGeometry geometry_on_monitor(const MonitorArea& monitor, EffectiveChrome chrome) {
  const double scale = std::isfinite(monitor.scale) && monitor.scale > 0 ? monitor.scale : 1.0;
  const ShadowMargins margins = shadow_margins(chrome);
  const double sides = margins.sides;
  const double top = margins.top;
  const double bottom = margins.bottom;

  const double panel = std::min(monitor.width / scale * width_share - sides, panel_width_cap);
  LauncherGeometry geometry;
  geometry.width = round_to_u32((panel + sides) * scale);
  geometry.height = round_to_u32((bar_height + top + bottom) * scale);

  const std::int32_t v = base::saturate_cast<std::int32_t>(std::round((top + bar_half_height) * scale));
  const std::int64_t dx =
      (static_cast<std::int64_t>(monitor.width) - static_cast<std::int64_t>(geometry.width)) / 2;
  geometry.x = base::saturate_cast<std::int32_t>(std::int64_t{monitor.x} +
                                                 base::saturate_cast<std::int32_t>(dx));
  geometry.y = base::saturate_cast<std::int32_t>(std::int64_t{monitor.y} +
                                                 std::int64_t{monitor.height / 2} - v);
  return geometry;
}

}  // namespace tovima::app
