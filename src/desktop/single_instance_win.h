// The single-instance guard, keyed on the application identifier within the user's
// session: the first process holds a named mutex and a hidden message window; a later
// start finds them, sends its arguments and working folder to that window (WM_COPYDATA)
// and ends without creating anything. The first process receives the hand-over on its
// main thread.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "desktop/hand_over.h"
#include "desktop/hwnd_win.h"
#include "sys/unique_handle.h"

namespace tovima::desktop {

class SingleInstanceGuard {
 public:
  using Receiver = std::function<void(HandOver)>;

  // Takes the guard for `identifier`. Nothing when another process holds it: `hand_over`
  // has then been sent to it (as far as it could be).
  static std::unique_ptr<SingleInstanceGuard> acquire(const std::string& identifier,
                                                      const HandOver& hand_over, Receiver receiver);
  SingleInstanceGuard(sys::UniqueKernelHandle mutex, Receiver receiver);
  SingleInstanceGuard(const SingleInstanceGuard&) = delete;
  SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

 private:
  static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
  bool open_window(const std::wstring& name);

  sys::UniqueKernelHandle mutex_;
  Receiver receiver_;
  UniqueHwnd window_;
};

// This process's arguments (the program's path first) and working folder.
HandOver current_hand_over();

}  // namespace tovima::desktop
