// Owners for the framework's window and menu handles, and the private window messages.
// Windows build only.
#pragma once

#include <windows.h>

#include "sys/unique_handle.h"

namespace tovima::desktop {

using UniqueHwnd = sys::UniqueHandle<sys::NullHandleTraits<HWND, ::DestroyWindow>>;
using UniqueHmenu = sys::UniqueHandle<sys::NullHandleTraits<HMENU, ::DestroyMenu>>;

// Messages of the framework's hidden loop window.
constexpr UINT kRunJobsMessage = WM_APP + 1;      // run the queued main-thread jobs
constexpr UINT kExitLoopMessage = WM_APP + 2;     // WPARAM: the exit code
constexpr UINT kTrayCallbackMessage = WM_APP + 3; // WPARAM: icon number, LPARAM: mouse message

}  // namespace tovima::desktop
