// The stand-in WebView2 runtime (tests/desktop/webview2/webview2_standin) as the Wine tests of our
// host drive it: the folder to point WEBVIEW2_BROWSER_EXECUTABLE_FOLDER at, and the
// stand-in's own exports, looked up in the very library our loader loads (a process loads
// it once, so both see the same runtime). Windows build only.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tovima::test_support {

// The stand-in's folder as Wine sees the build folder (the Unix root is drive Z:).
std::string standin_runtime_folder();

class StandInRuntime {
 public:
  // Loads the library and finds every export; the error names what is missing.
  std::string load();

  void set_create_result(HRESULT result) const { set_create_result_(result); }
  void clear_calls() const { clear_calls_(); }
  // Every call the runtime received since the last clear_calls, one per line.
  std::string calls_text() const { return calls_(); }
  std::vector<std::string> calls() const;
  // The calls logged as faults ("fault: ..."): what the real runtime would not survive.
  std::vector<std::string> faults() const;
  // The script the host added to the newest web view.
  std::wstring script() const { return script_(); }
  // How many of the objects the runtime handed out are still referenced (by the host or by
  // the runtime itself, as a controller holds its web view).
  int live_objects() const { return live_objects_(); }

  // A web message from the newest page; 0 when there is no web view.
  int fire_web_message(const wchar_t* source, const wchar_t* json) const { return fire_web_message_(source, json); }
  // A web message from the page in `window`; 0 when no open web view is there.
  int fire_web_message_in(HWND window, const wchar_t* source, const wchar_t* json) const {
    return fire_web_message_in_(window, source, json);
  }
  // The page's own window inside `window` (it holds the keyboard focus when the page has
  // it); null when no open web view is there.
  HWND page_window(HWND window) const { return page_window_(window); }
  // Returns the status the host answered (0: no response); `body` receives up to
  // `capacity` bytes of the response's stream, `body_size` the whole size read.
  int fire_resource_request(const wchar_t* uri, wchar_t* headers, int headers_capacity, char* body, int capacity,
                            int* body_size) const {
    return fire_resource_request_(uri, headers, headers_capacity, body, capacity, body_size);
  }
  // Whether the host cancelled the navigation.
  int fire_navigation(const wchar_t* uri) const { return fire_navigation_(uri); }
  // Whether the host marked the request handled (and gave no window).
  int fire_new_window(const wchar_t* uri) const { return fire_new_window_(uri); }

 private:
  HMODULE library_ = nullptr;
  void (*set_create_result_)(HRESULT) = nullptr;
  void (*clear_calls_)() = nullptr;
  const char* (*calls_)() = nullptr;
  const wchar_t* (*script_)() = nullptr;
  int (*live_objects_)() = nullptr;
  int (*fire_web_message_)(const wchar_t*, const wchar_t*) = nullptr;
  int (*fire_web_message_in_)(HWND, const wchar_t*, const wchar_t*) = nullptr;
  HWND (*page_window_)(HWND) = nullptr;
  int (*fire_resource_request_)(const wchar_t*, wchar_t*, int, char*, int, int*) = nullptr;
  int (*fire_navigation_)(const wchar_t*) = nullptr;
  int (*fire_new_window_)(const wchar_t*) = nullptr;
};

}  // namespace tovima::test_support
