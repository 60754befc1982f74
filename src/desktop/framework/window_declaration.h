// What a window is created from, and the events a window reports. Portable.
#pragma once

#include <string>

namespace tovima::desktop {

struct WindowDeclaration {
  std::string label;  // unique among the application's windows
  std::string title;
  std::string page;   // the embedded page the web view host loads, e.g. "index.html"
  double width = 800;   // inner size in logical pixels
  double height = 600;
  bool centered = false;  // on the monitor that holds the mouse pointer
  bool visible = true;
  bool focused = true;    // takes the focus when shown at creation
  bool decorations = true;
  bool transparent = false;
  bool resizable = true;
  bool minimizable = true;
  bool maximizable = true;
  bool closable = true;
  bool always_on_top = false;
  bool skip_taskbar = false;
  bool shadow = true;
};

enum class WindowEventKind {
  Focused,         // the window gained the keyboard focus
  Unfocused,       // the window lost it
  CloseRequested,  // the user or close() asked to close; the handler may prevent it
  ScaleChanged,    // the window moved to a monitor of another scale factor
};

struct WindowEvent {
  WindowEventKind kind = WindowEventKind::Focused;
  double scale_factor = 0;  // the new factor, for ScaleChanged only

  // For CloseRequested: keeps the window open.
  void prevent_close() { close_prevented_ = true; }
  bool close_prevented() const { return close_prevented_; }

 private:
  bool close_prevented_ = false;
};

}  // namespace tovima::desktop
