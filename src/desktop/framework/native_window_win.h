// One top-level window of the framework, made from a WindowDeclaration: it owns its HWND,
// turns the system's messages into WindowEvents and reports size, focus and visibility
// changes for the page shown inside it. Main thread only: the window procedure runs on
// the thread that created the window.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "desktop/framework/base_window_win.h"
#include "desktop/framework/geometry.h"
#include "desktop/framework/window_declaration.h"
#include "sys/win32_error.h"

namespace tovima::desktop {

class NativeWindow : public BaseWindow<NativeWindow> {
 public:
  struct Callbacks {
    // Every WindowEvent; a CloseRequested that the sink prevents keeps the window.
    std::function<void(NativeWindow&, WindowEvent&)> on_event;
    // The client area changed size (also after a scale change).
    std::function<void(NativeWindow&)> on_resized;
    // Activated (true) or deactivated (false).
    std::function<void(NativeWindow&, bool focused)> on_focus_changed;
    // The window itself took the keyboard focus (WM_SETFOCUS), which a page inside it
    // must take on.
    std::function<void(NativeWindow&)> on_focus_received;
    std::function<void(NativeWindow&, bool visible)> on_visibility_changed;
    // The HWND is about to go: what lives inside it lets go now.
    std::function<void(NativeWindow&)> on_destroying;
    // The HWND is gone (after WM_NCDESTROY); the owner may now drop the object.
    std::function<void(NativeWindow&)> on_destroyed;
  };

  // The window starts hidden, whatever the declaration says: see show_as_declared().
  static sys::Result<std::unique_ptr<NativeWindow>> create(const WindowDeclaration& declaration,
                                                           Callbacks callbacks);
  // Use create(); public only so that create() can make it without a raw new.
  NativeWindow(WindowDeclaration declaration, Callbacks callbacks);
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;
  ~NativeWindow();

  const std::string& label() const { return declaration_.label; }
  const WindowDeclaration& declaration() const { return declaration_; }

  // Shows the window when it is declared visible, with the focus when declared focused.
  void show_as_declared();
  void show();
  void hide();
  void focus();
  // Our own placement: should it take the window to a monitor of another scale, the size
  // set here stands (Windows' rescaled suggestion is for moves by the user).
  sys::Result<void> set_outer_size(PhysicalSize size);
  sys::Result<void> set_outer_position(PhysicalPosition position);
  PhysicalSize inner_size() const;
  PhysicalPosition outer_position() const;
  double scale_factor() const;
  // Sends WM_CLOSE: the event sink sees CloseRequested and may prevent it.
  void request_close();

 private:
  friend class BaseWindow<NativeWindow>;
  static constexpr WindowClass kWindowClass{.name = L"TovimaWindow",
                                            .where = "a window procedure",
                                            .style = CS_HREDRAW | CS_VREDRAW,
                                            .arrow_cursor = true,
                                            .program_icon = true};
  LRESULT on_message(HWND self, UINT message, WPARAM wparam, LPARAM lparam);
  void fire(WindowEvent& event);
  // Moves or sizes the window through `set_window_pos` as a placement of ours that keeps
  // the outer size `kept`.
  template <typename SetWindowPos>
  sys::Result<void> place(SIZE kept, SetWindowPos set_window_pos);

  WindowDeclaration declaration_;
  Callbacks callbacks_;
  // The outer size of our placement in progress; nothing when none is.
  std::optional<SIZE> placing_;
};

}  // namespace tovima::desktop
