// The launcher window's style, its "chrome": which style is in effect once the setting's
// "auto" is resolved against the system, what each style asks of the window and of the
// pages (shadow margins, the panel's corner radius, who tints the backdrop), and the native
// dressing that gives the window its style: the tool-window style that keeps it out of the
// taskbar and Alt+Tab, the translucent backdrop and the corner shape.
//
// The rules are portable functions of plain values. The system reads and the dressing are
// Windows only in substance (chrome_win.cpp); the native build's stand-ins read nothing and
// dress nothing, so the window rules that call them run in native tests unchanged.
//
// The dressing takes the window's native handle as the desktop framework reports it. Its
// failures are silent by design: a launcher without blur or rounded corners still works.
// Main thread only, like every window operation.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/settings.h"
#include "desktop/framework/app.h"

namespace tovima::app {

// Builds that change what the styles can use.
inline constexpr std::uint32_t windows10_1809_build = 17763;   // the acrylic accent policy
inline constexpr std::uint32_t windows11_build = 22000;        // rounded corners
inline constexpr std::uint32_t system_backdrop_build = 22523;  // DWMWA_SYSTEMBACKDROP_TYPE

// What a Chrome setting means once Auto is resolved against the system.
enum class EffectiveChrome : std::uint8_t { Glass, Acrylic, Solid };

// Auto follows the Windows transparency preference ("EnableTransparency"): 0 gives solid;
// any other value, or no readable value, gives glass. Auto never gives acrylic.
EffectiveChrome effective_chrome_for(base::Chrome chrome, std::optional<std::uint32_t> enable_transparency);

// effective_chrome_for with the system's preference, read afresh when the setting is Auto.
EffectiveChrome effective_chrome(base::Chrome chrome);

// "glass", "acrylic" or "solid", as the pages name the styles.
std::string_view chrome_name(EffectiveChrome chrome);

// The transparent border around the search panel, in logical pixels, where glass and solid
// draw their own shadow. Acrylic has none: Windows draws that backdrop right up to the
// window's edge.
struct ShadowMargins {
  double sides = 0;  // left and right together
  double top = 0;
  double bottom = 0;
};
ShadowMargins shadow_margins(EffectiveChrome chrome);

// The search panel's corner radius in CSS pixels: 16, except for the acrylic setting
// (not Auto), whose window Windows rounds itself: 8 from Windows 11, 0 before.
std::uint64_t panel_radius(base::Chrome chrome, std::uint32_t windows_build);

// Whether the pages tint the backdrop themselves: below the build whose system backdrop
// brings its own tint (an unreadable build, 0, counts as below).
bool system_tint(std::uint32_t windows_build);

// "EnableTransparency" of HKCU "Software\Microsoft\Windows\CurrentVersion\Themes\Personalize"
// as a 32-bit number (REG_DWORD, or REG_QWORD below 2^32); nothing when missing or unreadable.
std::optional<std::uint32_t> read_enable_transparency();

using NativeHandle = std::uintptr_t;

// Clears WS_EX_APPWINDOW and sets WS_EX_TOOLWINDOW, clears WS_SYSMENU; writes each style
// only when it changes. With "TOVIMA_TRACE" set, writes the style_trace_message line.
void apply_tool_window_style(NativeHandle window);

// The style trace line, without the "tovima: " prefix:
// "exstyle 0x40100->0x180  style 0x96080000->0x96000000".
std::string style_trace_message(std::uint64_t exstyle_before, std::uint64_t exstyle_after,
                                std::uint64_t style_before, std::uint64_t style_after);

// Acrylic on Windows 11 (the system backdrop), acrylic blur through the composition
// attribute on Windows 10 1809 and later, plain blur otherwise where there is one.
void apply_backdrop(NativeHandle window);

// Switches the acrylic backdrop off and then the blur behind the window, undoing whatever
// apply_backdrop turned on on this system (a change of style away from acrylic).
void clear_backdrop(NativeHandle window);

// Round corners for acrylic, square ones for glass and solid (Windows 11 only).
void apply_corner_preference(NativeHandle window, EffectiveChrome chrome);

// The backdrop and corner calls, as values so that tests can see which ran and in what order.
struct ChromeDressing {
  std::function<void(NativeHandle)> apply_backdrop = &app::apply_backdrop;
  std::function<void(NativeHandle)> clear_backdrop = &app::clear_backdrop;
  std::function<void(NativeHandle, EffectiveChrome)> apply_corner_preference = &app::apply_corner_preference;
};

// The launcher window's first dressing, by the setup hook: the tool-window style, the
// acrylic backdrop when the style is acrylic, and the corners. Nothing happens without a
// window "main"; without its native handle, one line on standard error says so.
void dress_launcher(desktop::App& app, base::Chrome chrome);

// The dressing again for a new style, when the `chrome` setting changes. Nothing happens
// without a window "main". The geometry for `chrome` on the monitor under the pointer is set
// when there is one (size, then position: acrylic has no shadow margins, so the window's
// size changes with the style); with a native handle, the acrylic backdrop is applied for an
// effective acrylic style and every backdrop switched off otherwise, then the corners
// follow. Failures are ignored.
void redress_launcher(desktop::App& app, base::Chrome chrome, const ChromeDressing& dressing);

}  // namespace tovima::app
