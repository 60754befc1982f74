// Screen geometry as the framework reports it. Physical pixels are device pixels; logical
// pixels are physical pixels divided by the scale factor (1.0 at 96 DPI). Portable.
#pragma once

#include <cstdint>

namespace tovima::desktop {

struct PhysicalPosition {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const PhysicalPosition&, const PhysicalPosition&) = default;
};

struct PhysicalSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  friend bool operator==(const PhysicalSize&, const PhysicalSize&) = default;
};

// The mouse pointer in physical pixels; fractional on systems that report it so.
struct CursorPoint {
  double x = 0;
  double y = 0;
};

struct Monitor {
  PhysicalPosition position;  // top-left corner in virtual-screen coordinates
  PhysicalSize size;
  double scale_factor = 1.0;
  friend bool operator==(const Monitor&, const Monitor&) = default;
};

}  // namespace tovima::desktop
