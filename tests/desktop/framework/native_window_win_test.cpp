// The framework's windows on a desk of monitors with different scales. Wine has one scale
// for every monitor, so the test plays Windows' part itself: a subclass on the window sends
// what Windows sends a per-monitor (v2) window that a move or a resize puts on a monitor of
// another scale.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include "desktop/framework/app_win.h"

namespace tovima::desktop {
namespace {

// Two monitors side by side: left of x = 1920 at `left_dpi`, from there on at `right_dpi`.
// A window belongs to the monitor that holds its middle. When a change of place or size
// takes it to the other one, Windows first asks for the window's size at the new scale
// (WM_GETDPISCALEDSIZE; a window that leaves it to the system is scaled in proportion) and
// then reports the change with the rectangle it suggests (WM_DPICHANGED), the window's
// top-left corner kept.
class TwoMonitorDesk {
 public:
  TwoMonitorDesk(HWND window, UINT left_dpi, UINT right_dpi)
      : window_(window), left_dpi_(left_dpi), right_dpi_(right_dpi), dpi_(dpi_under(window)) {
    installed_ = ::SetWindowSubclass(window_, &TwoMonitorDesk::procedure, 1, reinterpret_cast<DWORD_PTR>(this));
  }
  ~TwoMonitorDesk() {
    if (installed_) ::RemoveWindowSubclass(window_, &TwoMonitorDesk::procedure, 1);
  }
  TwoMonitorDesk(const TwoMonitorDesk&) = delete;
  TwoMonitorDesk& operator=(const TwoMonitorDesk&) = delete;

  bool installed() const { return installed_ != FALSE; }
  int scale_changes() const { return scale_changes_; }

 private:
  static constexpr LONG kBoundary = 1920;

  UINT dpi_under(HWND window) const {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return (rect.left + rect.right) / 2 < kBoundary ? left_dpi_ : right_dpi_;
  }

  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                    DWORD_PTR self) {
    const LRESULT result = ::DefSubclassProc(window, message, wparam, lparam);
    if (message == WM_WINDOWPOSCHANGED) reinterpret_cast<TwoMonitorDesk*>(self)->after_change();
    return result;
  }

  void after_change() {
    const UINT new_dpi = dpi_under(window_);
    if (new_dpi == dpi_) return;
    const UINT old_dpi = dpi_;
    dpi_ = new_dpi;
    ++scale_changes_;
    RECT rect{};
    ::GetWindowRect(window_, &rect);
    SIZE size{::MulDiv(rect.right - rect.left, new_dpi, old_dpi), ::MulDiv(rect.bottom - rect.top, new_dpi, old_dpi)};
    SIZE asked = size;
    if (::SendMessageW(window_, WM_GETDPISCALEDSIZE, new_dpi, reinterpret_cast<LPARAM>(&asked))) size = asked;
    RECT suggested{rect.left, rect.top, rect.left + size.cx, rect.top + size.cy};
    ::SendMessageW(window_, WM_DPICHANGED, MAKEWPARAM(new_dpi, new_dpi), reinterpret_cast<LPARAM>(&suggested));
  }

  HWND window_;
  UINT left_dpi_;
  UINT right_dpi_;
  UINT dpi_;
  BOOL installed_ = FALSE;
  int scale_changes_ = 0;
};

struct Rect {
  LONG x, y, width, height;
  friend bool operator==(const Rect&, const Rect&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << r.x << "," << r.y << " " << r.width << "x" << r.height;
  }
};

Rect window_rect(HWND window) {
  RECT rect{};
  ::GetWindowRect(window, &rect);
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

TEST(NativeWindowScale, OurPlacementKeepsItsSizeAMoveByTheUserFollowsTheSystem) {
  struct Case {
    const char* name;
    UINT left_dpi, right_dpi;
    Rect start;       // where the window is before
    bool ours;        // placed by the framework (size, then position), else moved by the user
    Rect target;      // what the framework sets, or where the user drops it (size unused)
    Rect expected;
  };
  // The launcher's place on a 1920 x 1080 monitor: 792 x 226 at (564, 455) at 100 %, and
  // 1188 x 339 at (366, 412) at 150 % (1920 + 366 on the right-hand monitor).
  const Case cases[] = {
      {"sized at 150 % for a monitor at 100 %, then moved there", 96, 144, {2100, 300, 1188, 339}, true,
       {564, 455, 792, 226}, {564, 455, 792, 226}},
      {"sized at 100 % for a monitor at 150 %, then moved there", 96, 144, {100, 100, 792, 226}, true,
       {2286, 412, 1188, 339}, {2286, 412, 1188, 339}},
      {"placed on its own monitor", 96, 144, {100, 100, 792, 226}, true, {600, 400, 640, 74}, {600, 400, 640, 74}},
      {"dragged by the user from 100 % to 150 %", 96, 144, {564, 455, 792, 226}, false, {2000, 455, 0, 0},
       {2000, 455, 1188, 339}},
      {"dragged by the user from 150 % to 100 %", 96, 144, {2286, 412, 1188, 339}, false, {300, 412, 0, 0},
       {300, 412, 792, 226}},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    WinApp app(AppHooks{}, "TovimaTest");
    WindowDeclaration declaration;
    declaration.label = "main";
    declaration.title = "Tovima test main";
    declaration.decorations = false;
    declaration.visible = false;
    ASSERT_TRUE(app.create_window(declaration).ok());
    const HWND window = reinterpret_cast<HWND>(*app.native_handle("main"));
    ASSERT_TRUE(::SetWindowPos(window, nullptr, row.start.x, row.start.y, row.start.width, row.start.height,
                               SWP_NOZORDER | SWP_NOACTIVATE));
    TwoMonitorDesk desk(window, row.left_dpi, row.right_dpi);
    ASSERT_TRUE(desk.installed());

    if (row.ours) {
      // As show_main places the launcher: the size for the target monitor, then the move.
      ASSERT_TRUE(app.set_size("main", {static_cast<std::uint32_t>(row.target.width),
                                        static_cast<std::uint32_t>(row.target.height)}).ok());
      ASSERT_TRUE(app.set_position("main", {row.target.x, row.target.y}).ok());
    } else {
      // The system's move loop moves the window as the mouse goes.
      ASSERT_TRUE(::SetWindowPos(window, nullptr, row.target.x, row.target.y, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE));
    }
    EXPECT_EQ(window_rect(window), row.expected);
    const bool crosses = (row.start.x + row.start.width / 2 < 1920) != (row.expected.x + row.expected.width / 2 < 1920);
    EXPECT_EQ(desk.scale_changes(), crosses ? 1 : 0) << "the case moves the window as it says";
  }
}

}  // namespace
}  // namespace tovima::desktop
