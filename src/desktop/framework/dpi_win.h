// Monitors and scale factors in physical pixels. Windows build only.
#pragma once

#include <windows.h>

#include <optional>

#include "desktop/framework/geometry.h"

namespace tovima::desktop {

// Makes the process per-monitor (v2) DPI aware unless its manifest already did; failures
// (older systems, already set) are ignored.
void enable_per_monitor_dpi_awareness() noexcept;

// The monitor's rectangle and effective scale (DPI / 96); nothing when it cannot be read.
std::optional<Monitor> describe_monitor(HMONITOR monitor) noexcept;
// The monitor's work area (without the taskbar).
std::optional<RECT> work_area(HMONITOR monitor) noexcept;

double window_scale_factor(HWND window) noexcept;

}  // namespace tovima::desktop
