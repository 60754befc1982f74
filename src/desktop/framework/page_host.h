// The part of the framework that shows our pages in windows and carries the page bridge.
// Two implementations: the WebView2 host of the program (webview_host_win.h) and, for tests
// and previews, the page host whose pages run in Chromium (page_host_lines.h).
//
// How the window framework uses it (main thread only): after it creates a window whose
// declaration names a page, it calls open_page; it reports the window's size, scale and
// focus changes and its visibility through the window_* calls; before it destroys the
// window, it calls close_page. App::emit forwards to emit.
#pragma once

#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "desktop/framework/status.h"

namespace tovima::desktop {

class PageHost {
 public:
  virtual ~PageHost() = default;

  // Loads `page`, a path of the asset table such as "index.html", into the window.
  // `native_handle` is the window's handle (HWND) as an integer. The page appears with
  // the window and its commands go to the host's dispatcher.
  virtual Status open_page(std::string_view label, std::uintptr_t native_handle,
                           std::string_view page) = 0;
  virtual void close_page(std::string_view label) = 0;

  // The client area changed size or the window moved to a monitor of another scale.
  virtual void window_resized(std::string_view label) = 0;
  // The window was activated, took the keyboard focus itself or was focused through the
  // framework: the page takes the focus (keys never stop at the window around it).
  virtual void window_focused(std::string_view label) = 0;
  virtual void window_visibility_changed(std::string_view label, bool visible) = 0;

  // Sends the event to every page that listens for it.
  virtual void emit(std::string_view event, const nlohmann::ordered_json& payload) = 0;
};

}  // namespace tovima::desktop
