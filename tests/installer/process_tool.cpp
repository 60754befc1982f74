// The installer tests' eyes inside Wine: which processes run a given program file, which
// process holds the launcher's single-instance window, and what the installer's page
// offers. Independent of the program's code on purpose: it sees only what any other
// Windows program could see.
//
//   process_tool count PATH      prints how many processes run the program file PATH
//                                (compared without regard to case, as Windows compares paths)
//   process_tool launcher        prints the program file of the process that holds the
//                                launcher's single-instance window
//   process_tool quit            asks the launcher to quit as the installer does: WM_CLOSE
//                                posted to its single-instance window
//   process_tool checkbox TEXT   prints "checked" or "unchecked" for the visible check box
//                                labelled TEXT in any window
//   process_tool click TEXT      clicks the visible, enabled button labelled TEXT in any
//                                window (a mnemonic's "&" left out: "Abort" for "&Abort")
//   process_tool hold PATH SECONDS
//                                keeps the file PATH open for SECONDS, sharing it only for
//                                reading (as a virus scanner or an indexer may): nobody can
//                                write it meanwhile; prints "held" once it is open
//   process_tool short PATH      prints the 8.3 spelling of the existing PATH
//
// Exit code 0 on success; 2 for a usage error; 3 when there is no launcher window or no
// such button; 1 when PATH cannot be opened or spelled short.
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

constexpr wchar_t kInstanceWindowClass[] = L"TovimaSingleInstance";
constexpr wchar_t kIdentifier[] = L"com.sarvint.tovima";

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  ~Handle() {
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) ::CloseHandle(handle_);
  }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

std::wstring program_file_of(DWORD process_id) {
  const Handle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
  if (process.get() == nullptr) return {};
  std::wstring path(32768, L'\0');
  DWORD length = static_cast<DWORD>(path.size());
  if (!::QueryFullProcessImageNameW(process.get(), 0, path.data(), &length)) return {};
  path.resize(length);
  return path;
}

HWND launcher_window() { return ::FindWindowExW(HWND_MESSAGE, nullptr, kInstanceWindowClass, kIdentifier); }

int count(const std::wstring& path) {
  std::vector<DWORD> ids(8192);
  DWORD bytes = 0;
  if (!::EnumProcesses(ids.data(), static_cast<DWORD>(ids.size() * sizeof(DWORD)), &bytes)) return 1;
  int running = 0;
  for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i) {
    if (::CompareStringOrdinal(program_file_of(ids[i]).c_str(), -1, path.c_str(), -1, TRUE) == CSTR_EQUAL) ++running;
  }
  std::printf("%d\n", running);
  return 0;
}

int launcher() {
  const HWND window = launcher_window();
  if (window == nullptr) return 3;
  DWORD process_id = 0;
  ::GetWindowThreadProcessId(window, &process_id);
  std::printf("%ls\n", program_file_of(process_id).c_str());
  return 0;
}

int quit() {
  const HWND window = launcher_window();
  if (window == nullptr) return 3;
  return ::PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
}

// The visible button (a push button or a check box) labelled TEXT in any window, its
// mnemonic's "&" left out of the label: "Abort" finds a message box's "&Abort".
HWND find_button(const std::wstring& text) {
  struct Search {
    const std::wstring* text;
    HWND found = nullptr;
  } search{&text};
  const WNDENUMPROC visit_child = [](HWND window, LPARAM context) -> BOOL {
    auto& search = *reinterpret_cast<Search*>(context);
    wchar_t class_name[16] = {};
    wchar_t label[256] = {};
    ::GetClassNameW(window, class_name, 16);
    ::GetWindowTextW(window, label, 256);
    std::wstring shown = label;
    std::erase(shown, L'&');
    if (::IsWindowVisible(window) && std::wstring(class_name) == L"Button" && *search.text == shown) {
      search.found = window;
      return FALSE;
    }
    return TRUE;
  };
  struct Walk {
    WNDENUMPROC visit_child;
    Search* search;
  } walk{visit_child, &search};
  ::EnumWindows(
      [](HWND top, LPARAM context) -> BOOL {
        auto& walk = *reinterpret_cast<Walk*>(context);
        ::EnumChildWindows(top, walk.visit_child, reinterpret_cast<LPARAM>(walk.search));
        return walk.search->found == nullptr;
      },
      reinterpret_cast<LPARAM>(&walk));
  return search.found;
}

int checkbox(const std::wstring& text) {
  const HWND button = find_button(text);
  if (button == nullptr) return 3;
  const LRESULT state = ::SendMessageW(button, BM_GETCHECK, 0, 0);
  std::puts(state == BST_CHECKED ? "checked" : "unchecked");
  return 0;
}

int click(const std::wstring& text) {
  const HWND button = find_button(text);
  if (button == nullptr || !::IsWindowEnabled(button)) return 3;
  // Posted, not sent: a message box's button ends the box, and whoever showed it goes on
  // while this tool has long returned.
  return ::PostMessageW(button, BM_CLICK, 0, 0) ? 0 : 1;
}

int hold(const std::wstring& path, unsigned long seconds) {
  const Handle file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return 1;
  std::puts("held");
  std::fflush(stdout);
  ::Sleep(static_cast<DWORD>(seconds * 1000));
  return 0;
}

int short_path(const std::wstring& path) {
  std::wstring spelled(32768, L'\0');
  const DWORD length = ::GetShortPathNameW(path.c_str(), spelled.data(), static_cast<DWORD>(spelled.size()));
  if (length == 0 || length >= spelled.size()) return 1;
  spelled.resize(length);
  std::printf("%ls\n", spelled.c_str());
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring verb = argc > 1 ? argv[1] : L"";
  if (verb == L"count" && argc == 3) return count(argv[2]);
  if (verb == L"launcher" && argc == 2) return launcher();
  if (verb == L"quit" && argc == 2) return quit();
  if (verb == L"checkbox" && argc == 3) return checkbox(argv[2]);
  if (verb == L"click" && argc == 3) return click(argv[2]);
  if (verb == L"hold" && argc == 4) return hold(argv[2], std::wcstoul(argv[3], nullptr, 10));
  if (verb == L"short" && argc == 3) return short_path(argv[2]);
  std::fputs("usage: process_tool count PATH | launcher | quit | checkbox TEXT | click TEXT | hold PATH SECONDS | short PATH\n",
             stderr);
  return 2;
}
