/*
 * Creates a top-level window from its declaration and turns its messages into callbacks. create()
 * makes it hidden, and show_as_declared() shows it later. Callbacks can run before create()
 * returns, because Windows sends messages during creation. Sizes in the declaration are logical;
 * those set or read afterwards are physical. While the program itself places the window,
 * `placing_` holds the size to keep, and the DPI messages arriving during that call consult it.
 */
#include "desktop/framework/native_window_win.h"

#include <dwmapi.h>

#include <cmath>
#include <utility>

#include "desktop/framework/dpi_win.h"
#include "sys/utf16.h"

namespace tovima::desktop {
namespace {

DWORD style_for(const WindowDeclaration& d) {
  DWORD style = d.decorations ? WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU : WS_POPUP | WS_SYSMENU;
  // Set for undecorated windows too: the sizing frame is there although on_message gives it no
  // room.
  if (d.resizable) style |= WS_THICKFRAME;
  if (d.minimizable) style |= WS_MINIMIZEBOX;
  if (d.maximizable) style |= WS_MAXIMIZEBOX;
  return style;
}

DWORD ex_style_for(const WindowDeclaration& d) {
  DWORD ex_style = d.skip_taskbar ? WS_EX_TOOLWINDOW : WS_EX_APPWINDOW;
  if (d.always_on_top) ex_style |= WS_EX_TOPMOST;
  return ex_style;
}

// Undecorated windows draw their whole rectangle themselves: their frame (kept for
// resizing and the system's animations) takes no room.
bool frame_is_hidden(const WindowDeclaration& d) { return !d.decorations; }

// Rounds to the nearest pixel: 333 at a scale of 1.25 is 416.25, so 416.
LONG to_physical(double logical, double scale) {
  return static_cast<LONG>(std::lround(logical * scale));
}

}  // namespace

NativeWindow::NativeWindow(WindowDeclaration declaration, Callbacks callbacks)
    : declaration_(std::move(declaration)), callbacks_(std::move(callbacks)) {}

NativeWindow::~NativeWindow() {
  // Destroying the HWND runs the window procedure once more; nobody is told any more.
  if (alive() && callbacks_.on_destroying) callbacks_.on_destroying(*this);
  // on_destroying was called above while the HWND still existed. Clearing the callbacks keeps
  // WM_DESTROY from calling it a second time. If the window was closed earlier, alive() is false
  // and the callbacks have already run.
  callbacks_ = {};
  destroy_hwnd();
}

sys::Result<std::unique_ptr<NativeWindow>> NativeWindow::create(const WindowDeclaration& declaration,
                                                                Callbacks callbacks) {
  auto window = std::make_unique<NativeWindow>(declaration, std::move(callbacks));

  // Sizes are logical: scale them for the monitor the window opens on.
  POINT cursor{};
  ::GetCursorPos(&cursor);
  const HMONITOR monitor = declaration.centered
                               ? ::MonitorFromPoint(cursor, MONITOR_DEFAULTTOPRIMARY)
                               : ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  // A monitor that cannot be read counts as scale 1.0.
  const double scale = describe_monitor(monitor).value_or(Monitor{}).scale_factor;
  const DWORD style = style_for(declaration);
  const DWORD ex_style = ex_style_for(declaration);
  // A width of 800 at scale 1.5 becomes 1200. For a decorated window this is the client area, and
  // the frame is added below; for an undecorated one it is the whole window.
  RECT rect{0, 0, to_physical(declaration.width, scale), to_physical(declaration.height, scale)};
  if (!frame_is_hidden(declaration)) {
    ::AdjustWindowRectExForDpi(&rect, style, FALSE, ex_style, static_cast<UINT>(std::lround(scale * 96)));
  }
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  int x = CW_USEDEFAULT;
  int y = CW_USEDEFAULT;
  if (declaration.centered) {
    if (const std::optional<RECT> area = work_area(monitor)) {
      // In a work area from 0 to 1920, a 1200 wide window starts at (1920 - 1200) / 2 = 360.
      x = area->left + ((area->right - area->left) - width) / 2;
      y = area->top + ((area->bottom - area->top) - height) / 2;
    }
  }

  if (auto created = window->create_hwnd(ex_style, sys::to_utf16(declaration.title).c_str(), style, x, y, width,
                                         height);
      !created) {
    return created.error();
  }
  const HWND hwnd = window->hwnd();

  // This greys only the system menu's command; request_close() sends WM_CLOSE directly and still
  // works.
  if (!declaration.closable) {
    ::EnableMenuItem(::GetSystemMenu(hwnd, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  }
  // The desktop composition shows through a transparent window; an undecorated one keeps
  // the system's shadow through a one-pixel frame extension.
  if (declaration.transparent) {
    // Margins of -1 extend the frame over the whole client area.
    const MARGINS sheet{-1, -1, -1, -1};
    ::DwmExtendFrameIntoClientArea(hwnd, &sheet);
  } else if (!declaration.decorations && declaration.shadow) {
    const MARGINS edge{1, 1, 1, 1};
    ::DwmExtendFrameIntoClientArea(hwnd, &edge);
  }
  // Apply the frame change to the window's first size.
  ::SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return window;
}

void NativeWindow::show_as_declared() {
  if (!declaration_.visible) return;
  ::ShowWindow(hwnd(), declaration_.focused ? SW_SHOW : SW_SHOWNOACTIVATE);
  if (declaration_.focused) focus();
}

void NativeWindow::show() {
  ::ShowWindow(hwnd(), SW_SHOW);
}

void NativeWindow::hide() {
  ::ShowWindow(hwnd(), SW_HIDE);
}

void NativeWindow::focus() {
  // Bringing a minimized window to the foreground does not restore it, so that comes first.
  if (::IsIconic(hwnd())) ::ShowWindow(hwnd(), SW_RESTORE);
  ::SetForegroundWindow(hwnd());
  ::SetFocus(hwnd());
}

// Runs one SetWindowPos call with `placing_` set to the size to keep. Windows sends the DPI
// messages inside that call, so the value is needed only until it returns. The previous value is
// put back rather than cleared, because a callback may place the window again from within an outer
// placement.
template <typename SetWindowPos>
sys::Result<void> NativeWindow::place(SIZE kept, SetWindowPos set_window_pos) {
  const std::optional<SIZE> outer = std::exchange(placing_, kept);
  sys::Result<void> result = sys::check_bool(set_window_pos());
  placing_ = outer;
  return result;
}

sys::Result<void> NativeWindow::set_outer_size(PhysicalSize size) {
  const int width = static_cast<int>(size.width);
  const int height = static_cast<int>(size.height);
  return place(SIZE{width, height}, [&] {
    return ::SetWindowPos(hwnd(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  });
}

sys::Result<void> NativeWindow::set_outer_position(PhysicalPosition position) {
  RECT rect{};
  ::GetWindowRect(hwnd(), &rect);
  // Passes the current size, so an 800 x 600 window moved from a 96 DPI monitor to one at 144 DPI
  // stays 800 x 600 physical pixels.
  return place(SIZE{rect.right - rect.left, rect.bottom - rect.top}, [&] {
    return ::SetWindowPos(hwnd(), nullptr, position.x, position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  });
}

PhysicalSize NativeWindow::inner_size() const {
  RECT rect{};
  ::GetClientRect(hwnd(), &rect);
  return {static_cast<std::uint32_t>(rect.right - rect.left),
          static_cast<std::uint32_t>(rect.bottom - rect.top)};
}

PhysicalPosition NativeWindow::outer_position() const {
  RECT rect{};
  ::GetWindowRect(hwnd(), &rect);
  return {rect.left, rect.top};
}

double NativeWindow::scale_factor() const { return window_scale_factor(hwnd()); }

// SendMessageW returns only after WM_CLOSE is handled, so the window may be gone by then.
void NativeWindow::request_close() { ::SendMessageW(hwnd(), WM_CLOSE, 0, 0); }

void NativeWindow::fire(WindowEvent& event) {
  if (callbacks_.on_event) callbacks_.on_event(*this, event);
}

LRESULT NativeWindow::on_message(HWND self, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_NCCALCSIZE:
      // Answering 0 leaves the proposed window rectangle unchanged as the client area, so no room
      // goes to the frame.
      if (wparam == TRUE && frame_is_hidden(declaration_)) return 0;
      break;
    case WM_ACTIVATE: {
      const bool focused = LOWORD(wparam) != WA_INACTIVE;
      WindowEvent event;
      event.kind = focused ? WindowEventKind::Focused : WindowEventKind::Unfocused;
      fire(event);
      if (callbacks_.on_focus_changed) callbacks_.on_focus_changed(*this, focused);
      // DefWindowProcW still has to run: it gives the activated window the keyboard focus, which
      // leads to WM_SETFOCUS.
      break;
    }
    case WM_SETFOCUS:
      if (callbacks_.on_focus_received) callbacks_.on_focus_received(*this);
      break;
    case WM_CLOSE: {
      WindowEvent event;
      event.kind = WindowEventKind::CloseRequested;
      fire(event);
      // The handler has had its chance to prevent the close through the event. DefWindowProcW must
      // not see this message, as it would destroy the window regardless.
      if (!event.close_prevented()) ::DestroyWindow(self);
      return 0;
    }
    case WM_SIZE:
      if (callbacks_.on_resized) callbacks_.on_resized(*this);
      break;
    case WM_SHOWWINDOW:
      // Sent before the change takes effect, so the new state comes from `wparam`, not from asking
      // the window.
      if (callbacks_.on_visibility_changed) callbacks_.on_visibility_changed(*this, wparam != FALSE);
      break;
    case WM_GETDPISCALEDSIZE:
      // Our placement sized the window for the monitor it goes to: no rescaling on top.
      if (placing_) {
        *reinterpret_cast<SIZE*>(lparam) = *placing_;
        // TRUE makes Windows use the size just written instead of its own scaling.
        return TRUE;
      }
      break;  // Windows scales the size in proportion
    case WM_DPICHANGED: {
      // A move by the user takes Windows' suggestion; our own placement keeps its rectangle
      // (the launcher is sized for a monitor before it is moved there: rescaling it again
      // would make it half or one and a half times too big).
      if (!placing_) {
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        ::SetWindowPos(self, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                       suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
      }
      WindowEvent event;
      event.kind = WindowEventKind::ScaleChanged;
      // The low word is the new DPI: 120 / 96 = 1.25.
      event.scale_factor = LOWORD(wparam) / 96.0;
      fire(event);
      // A placement that keeps its size brings no WM_SIZE, so the callback is told here. After a
      // user's move it may hear of the same change twice.
      if (callbacks_.on_resized) callbacks_.on_resized(*this);
      return 0;
    }
    case WM_DESTROY:
      if (callbacks_.on_destroying) callbacks_.on_destroying(*this);
      break;
    case WM_NCDESTROY: {
      // The base has let go of the HWND already.
      const LRESULT result = ::DefWindowProcW(self, message, wparam, lparam);
      // The last use of the object: only the local result is read after this callback.
      if (callbacks_.on_destroyed) callbacks_.on_destroyed(*this);
      return result;
    }
    default:
      break;
  }
  // Messages that end in a break get here too. WM_SIZE itself depends on this call, since
  // DefWindowProcW sends it while handling WM_WINDOWPOSCHANGED.
  return ::DefWindowProcW(self, message, wparam, lparam);
}

}  // namespace tovima::desktop
