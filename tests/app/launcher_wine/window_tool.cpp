// The launcher test's hands and eyes inside Wine: finds the program's top-level windows by
// title (hidden ones too), tells what Windows knows of them, and sends them what a user or
// the system would. Independent of the program's code on purpose: it sees only what any
// other Windows program could see.
//
//   window_tool state TITLE
//       "count=N", then for the first such window "handle= visible= foreground= rect=X,Y,W,H
//       style= exstyle=", then "monitor=X,Y,W,H work=X,Y,W,H dpi=N" of the primary monitor
//       and "menus=N", the popup menus open (a system menu is one too).
//   window_tool close TITLE          posts WM_CLOSE, as the system does for Alt+F4
//   window_tool keymenu-space TITLE  posts WM_SYSCOMMAND SC_KEYMENU with the space character,
//                                    what Windows makes of Alt+Space inside a window
//   window_tool unfocus-when-shown TITLE OTHER_CLASS SECONDS DELAY_MS
//       prints "waiting", waits for the window to be shown and in front, waits DELAY_MS more,
//       then brings the first window of OTHER_CLASS to the front; prints "moved=MS front=F",
//       the milliseconds from seeing the window in front to the move and whether the other
//       window is in front (1) or not (0) after it; fails when the window is not shown
//       within SECONDS.
//   window_tool move CLASS X Y       moves the first window of CLASS, as a user drags it
//   window_tool menu KEY...          waits for a popup menu to open, then presses KEY (up,
//                                    down, return, escape) in it, one after the other
//   window_tool press TITLE          waits up to 10 s for the window to be in front, then
//                                    presses and releases Q through the system's input
//                                    (SendInput), as the keyboard does
//
// Exit code 0 on success; 2 for a usage error; 3 when the window or menu is not there.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr wchar_t kProgramWindowClass[] = L"TovimaWindow";
constexpr wchar_t kPopupMenuClass[] = L"#32768";

std::vector<HWND> windows_titled(const std::wstring& title) {
  struct Search {
    const std::wstring* title;
    std::vector<HWND> found;
  } search{&title, {}};
  ::EnumWindows(
      [](HWND window, LPARAM context) -> BOOL {
        auto& search = *reinterpret_cast<Search*>(context);
        wchar_t class_name[64] = {};
        wchar_t text[256] = {};
        ::GetClassNameW(window, class_name, 64);
        ::GetWindowTextW(window, text, 256);
        if (std::wstring(class_name) == kProgramWindowClass && *search.title == text) {
          search.found.push_back(window);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND window_titled(const std::wstring& title) {
  const std::vector<HWND> found = windows_titled(title);
  return found.empty() ? nullptr : found.front();
}

std::string rect_text(const RECT& rect) {
  return std::to_string(rect.left) + "," + std::to_string(rect.top) + "," +
         std::to_string(rect.right - rect.left) + "," + std::to_string(rect.bottom - rect.top);
}

std::string hex(unsigned long long value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%#llx", value);
  return buffer;
}

int move_window(const std::wstring& class_name, int x, int y) {
  const HWND window = ::FindWindowW(class_name.c_str(), nullptr);
  if (window == nullptr) {
    std::fprintf(stderr, "window_tool: no window of the class %ls\n", class_name.c_str());
    return 3;
  }
  return ::SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE) ? 0 : 3;
}

HWND visible_popup_menu(HWND after = nullptr) {
  HWND menu = after;
  while ((menu = ::FindWindowExW(nullptr, menu, kPopupMenuClass, nullptr)) != nullptr) {
    if (::IsWindowVisible(menu)) return menu;
  }
  return nullptr;
}

int print_state(const std::wstring& title) {
  const std::vector<HWND> found = windows_titled(title);
  std::printf("count=%zu\n", found.size());
  if (!found.empty()) {
    const HWND window = found.front();
    RECT rect{};
    ::GetWindowRect(window, &rect);
    std::printf("handle=%s visible=%d foreground=%d rect=%s style=%s exstyle=%s\n",
                hex(reinterpret_cast<std::uintptr_t>(window)).c_str(), ::IsWindowVisible(window) ? 1 : 0,
                ::GetForegroundWindow() == window ? 1 : 0, rect_text(rect).c_str(),
                hex(static_cast<unsigned long long>(::GetWindowLongPtrW(window, GWL_STYLE))).c_str(),
                hex(static_cast<unsigned long long>(::GetWindowLongPtrW(window, GWL_EXSTYLE))).c_str());
  }
  const HMONITOR monitor = ::MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!::GetMonitorInfoW(monitor, &info)) return 3;
  UINT dpi = 0;
  if (HDC screen = ::GetDC(nullptr)) {
    dpi = static_cast<UINT>(::GetDeviceCaps(screen, LOGPIXELSX));
    ::ReleaseDC(nullptr, screen);
  }
  int menus = 0;
  for (HWND menu = visible_popup_menu(); menu != nullptr; menu = visible_popup_menu(menu)) ++menus;
  std::printf("monitor=%s work=%s dpi=%u menus=%d\n", rect_text(info.rcMonitor).c_str(),
              rect_text(info.rcWork).c_str(), dpi, menus);
  return 0;
}

int post_to(const std::wstring& title, UINT message, WPARAM wparam, LPARAM lparam) {
  const HWND window = window_titled(title);
  if (window == nullptr) {
    std::fprintf(stderr, "window_tool: no window titled %ls\n", title.c_str());
    return 3;
  }
  return ::PostMessageW(window, message, wparam, lparam) ? 0 : 3;
}

int unfocus_when_shown(const std::wstring& title, const std::wstring& other_class, int seconds, int delay_ms) {
  const HWND other = ::FindWindowW(other_class.c_str(), nullptr);
  if (other == nullptr) {
    std::fprintf(stderr, "window_tool: no window of the class %ls\n", other_class.c_str());
    return 3;
  }
  const HWND window = window_titled(title);
  if (window == nullptr) return 3;
  // The test starts the show once this line is out.
  std::printf("waiting\n");
  std::fflush(stdout);
  const auto deadline = Clock::now() + std::chrono::seconds(seconds);
  while (!(::IsWindowVisible(window) && ::GetForegroundWindow() == window)) {
    if (Clock::now() > deadline) {
      std::fprintf(stderr, "window_tool: the window was not shown in front\n");
      return 3;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const auto shown = Clock::now();
  std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
  ::SetForegroundWindow(other);
  const auto moved = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - shown);
  // The other program's thread takes the activation when it next reads its messages.
  const auto arrival_deadline = Clock::now() + std::chrono::seconds(2);
  while (::GetForegroundWindow() != other && Clock::now() < arrival_deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::printf("moved=%lld front=%d\n", static_cast<long long>(moved.count()),
              ::GetForegroundWindow() == other ? 1 : 0);
  return 0;
}

int press_in_menu(const std::vector<std::wstring>& keys) {
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  HWND menu = nullptr;
  while ((menu = visible_popup_menu()) == nullptr) {
    if (Clock::now() > deadline) {
      std::fprintf(stderr, "window_tool: no popup menu opened\n");
      return 3;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  for (const std::wstring& key : keys) {
    WPARAM code = 0;
    if (key == L"up") code = VK_UP;
    else if (key == L"down") code = VK_DOWN;
    else if (key == L"return") code = VK_RETURN;
    else if (key == L"escape") code = VK_ESCAPE;
    else return 2;
    // The menu's own loop reads the keys from its thread's queue, as it reads the keyboard.
    if (!::PostMessageW(menu, WM_KEYDOWN, code, 1)) return 3;
    if (!::PostMessageW(menu, WM_KEYUP, code, 0xC0000001)) return 3;
  }
  return 0;
}

int press_key_in(const std::wstring& title) {
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  for (HWND window = window_titled(title); window == nullptr || ::GetForegroundWindow() != window;
       window = window_titled(title)) {
    if (Clock::now() > deadline) {
      std::fprintf(stderr, "window_tool: the window titled %ls is not in front\n", title.c_str());
      return 3;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  INPUT key[2] = {};
  key[0].type = INPUT_KEYBOARD;
  key[0].ki.wVk = 'Q';
  key[1] = key[0];
  key[1].ki.dwFlags = KEYEVENTF_KEYUP;
  return ::SendInput(2, key, sizeof(INPUT)) == 2 ? 0 : 3;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  ::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
  const std::vector<std::wstring> args(argv + 1, argv + argc);
  if (args.size() == 2 && args[0] == L"state") return print_state(args[1]);
  if (args.size() == 2 && args[0] == L"close") return post_to(args[1], WM_CLOSE, 0, 0);
  if (args.size() == 2 && args[0] == L"keymenu-space") return post_to(args[1], WM_SYSCOMMAND, SC_KEYMENU, L' ');
  if (args.size() == 5 && args[0] == L"unfocus-when-shown") {
    return unfocus_when_shown(args[1], args[2], std::stoi(args[3]), std::stoi(args[4]));
  }
  if (args.size() == 4 && args[0] == L"move") return move_window(args[1], std::stoi(args[2]), std::stoi(args[3]));
  if (args.size() >= 2 && args[0] == L"menu") return press_in_menu({args.begin() + 1, args.end()});
  if (args.size() == 2 && args[0] == L"press") return press_key_in(args[1]);
  std::fprintf(stderr, "window_tool: unknown command\n");
  return 2;
}
