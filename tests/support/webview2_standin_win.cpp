#include "support/webview2_standin_win.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

#include "sys/utf16.h"

namespace tovima::test_support {

std::string standin_runtime_folder() {
  std::string folder = std::string("Z:") + TOVIMA_STANDIN_FOLDER;
  // An absolute Unix path such as /build/x comes out as Z:\build\x.
  for (char& c : folder) {
    if (c == '/') c = '\\';
  }
  return folder;
}

std::string StandInRuntime::load() {
  const std::string dll = standin_runtime_folder() + "\\EBWebView\\x64\\EmbeddedBrowserWebView.dll";
  library_ = ::LoadLibraryW(sys::to_utf16(dll).c_str());
  if (library_ == nullptr) return "the stand-in runtime could not be loaded from " + dll;
  std::string missing;
  const auto find = [&](auto& function, const char* name) {
    // decltype of the parameter is a reference to the member, so the reference is stripped to get
    // the function pointer type for the cast.
    function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(
        reinterpret_cast<void*>(::GetProcAddress(library_, name)));
    // The search goes on after a miss, so one message names all the absent exports, separated by
    // commas.
    if (function == nullptr) missing += std::string(missing.empty() ? "" : ", ") + name;
  };
  find(set_create_result_, "standin_set_create_result");
  find(clear_calls_, "standin_clear_calls");
  find(calls_, "standin_calls");
  find(script_, "standin_script");
  find(live_objects_, "standin_live_objects");
  find(fire_web_message_, "standin_fire_web_message");
  find(fire_web_message_in_, "standin_fire_web_message_in");
  find(page_window_, "standin_page_window");
  find(fire_resource_request_, "standin_fire_resource_request");
  find(fire_navigation_, "standin_fire_navigation");
  find(fire_new_window_, "standin_fire_new_window");
  return missing.empty() ? std::string() : "the stand-in runtime lacks " + missing;
}

std::vector<std::string> StandInRuntime::calls() const {
  std::vector<std::string> lines;
  std::string line;
  for (const char* c = calls_(); *c; ++c) {
    // A line is stored when its newline is met: "a\nb\n" gives two entries and an empty log gives
    // none.
    if (*c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += *c;
    }
  }
  return lines;
}

std::vector<std::string> StandInRuntime::faults() const {
  const std::vector<std::string> all = calls();
  std::vector<std::string> found;
  // Searching backwards from position 0 can match only at the very start, so a call that merely
  // contains "fault: " further on is not taken.
  std::copy_if(all.begin(), all.end(), std::back_inserter(found),
               [](const std::string& call) { return call.rfind("fault: ", 0) == 0; });
  return found;
}

}  // namespace tovima::test_support
