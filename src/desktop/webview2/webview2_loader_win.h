// Our WebView2 runtime loader: finds the runtime's client library (webview2_runtime.h has
// the rules), loads it and asks it for an environment. Main thread, which must be a COM
// single-threaded apartment that pumps messages: the environment arrives through the
// handler, later, from the message loop.
#pragma once

#include <string>
#include <variant>

#include "desktop/webview2/webview2_interfaces_win.h"
#include "desktop/webview2/webview2_runtime.h"

namespace tovima::desktop {

struct LoadedRuntime {
  wv2::CreateWebViewEnvironmentWithOptionsInternal create = nullptr;
  RuntimeKind kind = RuntimeKind::Installed;
};

// The library's entry point, or why there is none. The library stays loaded for the life
// of the process: the runtime keeps state in it that outlives the call.
std::variant<LoadedRuntime, std::string> load_webview2_runtime();

// Starts creating an environment whose user data lives in `user_data_folder`.
HRESULT create_webview2_environment(const LoadedRuntime& runtime, const std::wstring& user_data_folder,
                                    wv2::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);

}  // namespace tovima::desktop
