// Runs the calling thread's message loop until a condition holds, for tests of code that
// answers through window messages. Windows build only.
#pragma once

#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>

namespace tovima::test_support {

// Dispatches messages until `done()` is true or `timeout_ms` passed; returns `done()`.
inline bool pump_until(const std::function<bool()>& done, DWORD timeout_ms = 10000) {
  const ULONGLONG deadline = ::GetTickCount64() + timeout_ms;
  while (!done()) {
    const ULONGLONG now = ::GetTickCount64();
    if (now >= deadline) return false;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(std::min<ULONGLONG>(deadline - now, 50)),
                                QS_ALLINPUT);
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }
  return true;
}

// Starts a Linux program (Wine runs ELF files natively) without waiting for it; false
// when it cannot be started. Used to drive the virtual display with xdotool.
inline bool start_unix_program(std::wstring command_line) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!::CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
    return false;
  }
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  return true;
}

}  // namespace tovima::test_support
