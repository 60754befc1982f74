// The native dressing of the launcher window: the tool-window style that keeps it out of
// the taskbar and Alt+Tab, the translucent backdrop, the corner shape and a reliable
// foreground hand-over. Windows only in substance: the native build has stand-ins that do
// nothing, so the window rules that call these run in native tests unchanged.
//
// Each takes the window's native handle as the desktop framework reports it. Failures are
// silent by design: a launcher without blur or rounded corners still works.
#pragma once

#include <cstdint>
#include <optional>

#include "app/launcher/launcher_geometry.h"

namespace tovima::app {

using NativeHandle = std::uintptr_t;

// Clears WS_EX_APPWINDOW and sets WS_EX_TOOLWINDOW, clears WS_SYSMENU; writes each style
// only when it changes. With "TOVIMA_TRACE" set, writes the before/after line.
void apply_tool_window_style(NativeHandle window);

// Acrylic on Windows 11 (the system backdrop), acrylic blur through the composition
// attribute on Windows 10 1809 and later, plain blur otherwise where there is one.
void apply_backdrop(NativeHandle window);

// Switches the acrylic backdrop off and then the blur behind the window, undoing whatever
// apply_backdrop turned on on this system (a change of style away from acrylic).
void clear_backdrop(NativeHandle window);

// Round corners for acrylic, square ones for glass and solid (Windows 11 only).
void apply_corner_preference(NativeHandle window, EffectiveChrome chrome);

// Gives the window the foreground and the keyboard focus, attaching to the foreground
// thread's input when another thread owns it.
void take_foreground(NativeHandle window);

// "EnableTransparency" of HKCU "Software\Microsoft\Windows\CurrentVersion\Themes\Personalize"
// as a 32-bit number (REG_DWORD, or REG_QWORD below 2^32); nothing when missing or unreadable.
std::optional<std::uint32_t> read_enable_transparency();

// The Chrome setting resolved against the system (read afresh at every call).
EffectiveChrome effective_chrome(base::Chrome chrome);

}  // namespace tovima::app
