// One top-level window of the framework, made from a WindowDeclaration: it owns its HWND,
// turns the system's messages into WindowEvents and tells an attached WindowHost (the web
// view host) about size, scale and focus. Main thread only: the window procedure runs on
// the thread that created the window.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "desktop/geometry.h"
#include "desktop/hwnd_win.h"
#include "desktop/window_declaration.h"
#include "sys/win32_error.h"

namespace tovima::desktop {

// What a component living inside a window learns about it. Every call comes on the main
// thread from the window procedure.
class WindowHost {
 public:
  virtual ~WindowHost() = default;
  virtual void on_resized(PhysicalSize /*inner*/) {}
  virtual void on_scale_changed(double /*scale_factor*/) {}
  virtual void on_focus_changed(bool /*focused*/) {}
  // The HWND is about to go; the host releases what it holds on it.
  virtual void on_destroying() {}
};

class NativeWindow {
 public:
  struct Callbacks {
    // Every WindowEvent; a CloseRequested that the sink prevents keeps the window.
    std::function<void(NativeWindow&, WindowEvent&)> on_event;
    // The HWND is gone (after WM_NCDESTROY); the owner may now drop the object.
    std::function<void(NativeWindow&)> on_destroyed;
  };

  static sys::Result<std::unique_ptr<NativeWindow>> create(const WindowDeclaration& declaration,
                                                           Callbacks callbacks);
  // Use create(); public only so that create() can make it without a raw new.
  NativeWindow(WindowDeclaration declaration, Callbacks callbacks);
  NativeWindow(const NativeWindow&) = delete;
  NativeWindow& operator=(const NativeWindow&) = delete;
  ~NativeWindow();

  const std::string& label() const { return declaration_.label; }
  const WindowDeclaration& declaration() const { return declaration_; }
  HWND hwnd() const { return hwnd_.get(); }
  bool alive() const { return static_cast<bool>(hwnd_); }

  void set_host(std::unique_ptr<WindowHost> host) { host_ = std::move(host); }
  WindowHost* host() const { return host_.get(); }

  void show();
  void hide();
  void focus();
  sys::Result<void> set_outer_size(PhysicalSize size);
  sys::Result<void> set_outer_position(PhysicalPosition position);
  PhysicalSize inner_size() const;
  PhysicalPosition outer_position() const;
  double scale_factor() const;
  // Sends WM_CLOSE: the event sink sees CloseRequested and may prevent it.
  void request_close();

 private:
  static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
  LRESULT handle(HWND self, UINT message, WPARAM wparam, LPARAM lparam);
  void fire(WindowEvent& event);

  WindowDeclaration declaration_;
  Callbacks callbacks_;
  UniqueHwnd hwnd_;
  std::unique_ptr<WindowHost> host_;
};

}  // namespace tovima::desktop
