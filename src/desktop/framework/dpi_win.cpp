/*
 * Reads monitor rectangles, work areas and DPI from Windows and turns DPI into scale factors. A
 * monitor that cannot be read gives nothing, while an unreadable DPI falls back to a scale of 1.0.
 */
#include "desktop/framework/dpi_win.h"

#include <shellscalingapi.h>

namespace tovima::desktop {
namespace {

constexpr double kBaseDpi = 96.0;

}  // namespace

void enable_per_monitor_dpi_awareness() noexcept {
  ::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

std::optional<Monitor> describe_monitor(HMONITOR monitor) noexcept {
  MONITORINFO info{};
  // GetMonitorInfoW fails unless the size is filled in first.
  info.cbSize = sizeof info;
  if (monitor == nullptr || !::GetMonitorInfoW(monitor, &info)) return std::nullopt;
  UINT dpi_x = 0;
  UINT dpi_y = 0;
  double scale = 1.0;
  if (SUCCEEDED(::GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y)) && dpi_x > 0) {
    // 144 DPI gives 144 / 96 = 1.5.
    scale = dpi_x / kBaseDpi;
  }
  Monitor described;
  // Left and top may be negative for a monitor left of or above the primary one.
  described.position = {info.rcMonitor.left, info.rcMonitor.top};
  described.size = {static_cast<std::uint32_t>(info.rcMonitor.right - info.rcMonitor.left),
                    static_cast<std::uint32_t>(info.rcMonitor.bottom - info.rcMonitor.top)};
  described.scale_factor = scale;
  return described;
}

std::optional<RECT> work_area(HMONITOR monitor) noexcept {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (monitor == nullptr || !::GetMonitorInfoW(monitor, &info)) return std::nullopt;
  return info.rcWork;
}

double window_scale_factor(HWND window) noexcept {
  const UINT dpi = ::GetDpiForWindow(window);
  // GetDpiForWindow answers 0 for an invalid window.
  return dpi == 0 ? 1.0 : dpi / kBaseDpi;
}

}  // namespace tovima::desktop
