// The base of every window class of ours (the shape of Windows Terminal's BaseWindow<T>):
// `Derived` has its window class registered once per process, creates its HWND with itself
// in CREATESTRUCT, and from WM_NCCREATE to WM_NCDESTROY hears every message in its
// `on_message`, inside the boundary guard. The object owns the HWND: destroying one
// destroys the other.
//
// `Derived` provides, befriending BaseWindow<Derived> where they are private,
//   static constexpr WindowClass kWindowClass{...};
//   LRESULT on_message(HWND, UINT, WPARAM, LPARAM);  // a throw answers 0
// and calls destroy_hwnd() in its destructor when the window's last messages (WM_DESTROY,
// WM_NCDESTROY) should still reach it; left to this base, they go to DefWindowProc.
//
// Main thread only: a window procedure runs on the thread that created the window.
#pragma once

#include <windows.h>

#include "base/boundary.h"
#include "desktop/framework/hwnd_win.h"
#include "sys/unique_handle.h"
#include "sys/win32_error.h"

namespace tovima::desktop {

// What a class of windows registers.
struct WindowClass {
  const wchar_t* name;
  // Names the window procedure in the boundary guard's line.
  const char* where;
  UINT style = 0;  // CS_* bits
  bool arrow_cursor = false;
  bool program_icon = false;  // the program's icon resource 1
};

template <typename Derived>
class BaseWindow {
 public:
  BaseWindow(const BaseWindow&) = delete;
  BaseWindow& operator=(const BaseWindow&) = delete;

  HWND hwnd() const noexcept { return hwnd_.get(); }
  // From WM_NCCREATE until WM_NCDESTROY.
  bool alive() const noexcept { return static_cast<bool>(hwnd_); }

 protected:
  BaseWindow() = default;
  ~BaseWindow() {
    // The derived object is gone already: the window's last messages go to DefWindowProc.
    if (hwnd_) ::SetWindowLongPtrW(hwnd_.get(), GWLP_USERDATA, 0);
  }

  // Registers the class on first use and creates the window (CreateWindowExW's arguments).
  // on_message hears WM_NCCREATE and the rest of the creation before this returns.
  sys::Result<void> create_hwnd(DWORD ex_style, const wchar_t* title, DWORD style, int x, int y, int width,
                                int height, HWND parent = nullptr) {
    if (sys::Result<void> registered = register_class(); !registered) return registered;
    const HWND created = ::CreateWindowExW(ex_style, Derived::kWindowClass.name, title, style, x, y, width, height,
                                           parent, nullptr, ::GetModuleHandleW(nullptr), this);
    if (created == nullptr) return sys::Win32Error::last();
    return {};
  }

  // Destroys the window now; on_message hears WM_DESTROY and WM_NCDESTROY.
  void destroy_hwnd() noexcept { hwnd_.reset(); }

 private:
  static sys::Result<void> register_class() {
    // Unregistered at a normal end of the process.
    static const sys::Result<sys::UniqueWindowClass> registered = []() -> sys::Result<sys::UniqueWindowClass> {
      const WindowClass& description = Derived::kWindowClass;
      WNDCLASSEXW window_class{};
      window_class.cbSize = sizeof window_class;
      window_class.style = description.style;
      window_class.lpfnWndProc = &BaseWindow::window_proc;
      window_class.hInstance = ::GetModuleHandleW(nullptr);
      if (description.arrow_cursor) window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
      if (description.program_icon) window_class.hIcon = ::LoadIconW(window_class.hInstance, MAKEINTRESOURCEW(1));
      window_class.lpszClassName = description.name;
      sys::UniqueWindowClass atom(::RegisterClassExW(&window_class));
      if (!atom) return sys::Win32Error::last();
      return atom;
    }();
    if (!registered) return registered.error();
    return {};
  }

  static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    if (message == WM_NCCREATE) {
      auto* created = static_cast<BaseWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams);
      created->hwnd_.reset(hwnd);
      ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    // Nothing before WM_NCCREATE (WM_GETMINMAXINFO comes first) and after WM_NCDESTROY.
    auto* self = reinterpret_cast<BaseWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) return ::DefWindowProcW(hwnd, message, wparam, lparam);
    if (message == WM_NCDESTROY) {
      // The HWND's last message: the object lets go of it first, and may itself go while
      // handling it.
      ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      self->hwnd_.release();
    }
    return base::guard_boundary(Derived::kWindowClass.where, LRESULT{0}, [&] {
      return static_cast<Derived*>(self)->on_message(hwnd, message, wparam, lparam);
    });
  }

  UniqueHwnd hwnd_;
};

}  // namespace tovima::desktop
