// Handing the keyboard focus to the launcher window reliably. Windows only in substance:
// the native build's stand-in does nothing, so the window rules that call it run in native
// tests unchanged.
#pragma once

#include <cstdint>

namespace tovima::app {

// Gives the window (its native handle, as the desktop framework reports it) the foreground
// and the keyboard focus, attaching to the foreground thread's input when another thread
// owns it. Results are not checked.
void take_foreground(std::uintptr_t window);

}  // namespace tovima::app
