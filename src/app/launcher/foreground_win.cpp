#include <windows.h>

#include "app/launcher/foreground.h"

namespace tovima::app {

void take_foreground(std::uintptr_t window) {
  HWND hwnd = reinterpret_cast<HWND>(window);
  HWND foreground = GetForegroundWindow();
  const DWORD own_thread = GetCurrentThreadId();
  const DWORD foreground_thread =
      foreground != nullptr ? GetWindowThreadProcessId(foreground, nullptr) : 0;
  if (foreground != nullptr && foreground_thread != own_thread) {
    // Windows gives the foreground only to the thread that has the input; sharing the
    // foreground thread's input queue for a moment makes the hand-over reliable.
    const BOOL attached = AttachThreadInput(foreground_thread, own_thread, TRUE);
    SetForegroundWindow(hwnd);
    SetFocus(hwnd);
    if (attached) AttachThreadInput(foreground_thread, own_thread, FALSE);
    return;
  }
  SetForegroundWindow(hwnd);
  SetFocus(hwnd);
}

}  // namespace tovima::app
