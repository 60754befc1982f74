// The program's page host: WebView2 in our windows. Main thread only (it must be a COM
// single-threaded apartment with a message loop); replies may come from any thread and are
// posted to the main thread through the app.
//
// Per window it creates a controller (transparent background, visible with the window,
// bounds following the client area), turns off what a launcher's pages must not have
// (default context menu, status bar, zoom, browser accelerator keys, and developer tools in
// release builds), adds the bridge script, serves every request through the asset protocol
// (our origin answered, everything else refused), cancels navigations away from our origin
// and opens no new windows.
//
// When the runtime is missing or fails, the host says so once on standard error and the
// windows stay empty: the rest of the program runs on.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "desktop/assets/http_answer.h"
#include "desktop/bridge/command_call.h"
#include "desktop/framework/app.h"
#include "desktop/framework/page_host.h"

namespace tovima::desktop {

struct WebViewHostOptions {
  CommandHandler dispatcher;
  RequestAnswerer answer_request;
  std::filesystem::path user_data_folder;  // created by the runtime when missing
  bool dev_tools = false;
};

class WebView2Host final : public PageHost {
 public:
  // `app` must outlive the host. Starts loading the runtime at once.
  WebView2Host(App& app, WebViewHostOptions options);
  ~WebView2Host() override;
  WebView2Host(const WebView2Host&) = delete;
  WebView2Host& operator=(const WebView2Host&) = delete;

  Status open_page(std::string_view label, std::uintptr_t native_handle, std::string_view page) override;
  void close_page(std::string_view label) override;
  void window_resized(std::string_view label) override;
  void window_focused(std::string_view label) override;
  void window_visibility_changed(std::string_view label, bool visible) override;
  void emit(std::string_view event, const nlohmann::ordered_json& payload) override;

  // True once the runtime was found missing or failed (the line has been written).
  bool unavailable() const;
  // True once the page of `label` has its web view and has started loading.
  bool page_loading(std::string_view label) const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

// The line the program writes when the pages cannot be shown.
std::string runtime_unavailable_line(const std::string& reason);

}  // namespace tovima::desktop
