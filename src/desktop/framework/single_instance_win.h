// The single-instance guard, keyed on the application identifier within the user's
// session: the first process holds a named mutex and a hidden message window; a later
// start finds them, sends its arguments and working folder to that window (WM_COPYDATA)
// and ends without creating anything. The first process receives the hand-over on its
// main thread.
//
// The same window is how another program asks the running one to quit: WM_CLOSE sent or
// posted to it (the installer does this before it replaces the program). The message
// window is found by its class, kInstanceWindowClass, and its title, the application
// identifier; the request reaches `on_close` on the main thread and the window stays.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "desktop/framework/base_window_win.h"
#include "desktop/framework/hand_over.h"
#include "sys/unique_handle.h"

namespace tovima::desktop {

// The class of the guard's message window. The installer names it too (installer/tovima.nsi).
inline constexpr wchar_t kInstanceWindowClass[] = L"TovimaSingleInstance";

class SingleInstanceGuard : private BaseWindow<SingleInstanceGuard> {
 public:
  using Receiver = std::function<void(HandOver)>;
  using CloseReceiver = std::function<void()>;

  // Takes the guard for `identifier`. Nothing when another process holds it: `hand_over`
  // has then been sent to it (as far as it could be).
  static std::unique_ptr<SingleInstanceGuard> acquire(const std::string& identifier,
                                                      const HandOver& hand_over, Receiver receiver,
                                                      CloseReceiver on_close = {});
  SingleInstanceGuard(sys::UniqueKernelHandle mutex, Receiver receiver, CloseReceiver on_close);
  SingleInstanceGuard(const SingleInstanceGuard&) = delete;
  SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;
  // The window goes first, while the guard still holds the mutex.
  ~SingleInstanceGuard();

 private:
  friend class BaseWindow<SingleInstanceGuard>;
  static constexpr WindowClass kWindowClass{.name = kInstanceWindowClass, .where = "the single-instance window"};
  LRESULT on_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  bool open_window(const std::wstring& name);

  sys::UniqueKernelHandle mutex_;
  Receiver receiver_;
  CloseReceiver on_close_;
};

// This process's arguments (the program's path first) and working folder.
HandOver current_hand_over();

}  // namespace tovima::desktop
