// The page host for tests and previews: our pages run in a browser driven from outside the
// process (Chromium through Playwright, tests/ui), and this side speaks JSON lines with the
// driver, one object a line:
//
// driver to us
//   {"kind":"message","label":"main","source":"https://tovima.invalid/index.html","data":"{...}"}
//        a web message the page posted through the bridge (data: its JSON text)
//   {"kind":"request","id":3,"uri":"https://tovima.invalid/index.html"}
//        a request of the page; answered through the asset protocol
// us to driver
//   {"kind":"open","label":"main","url":"https://tovima.invalid/index.html","width":640,"height":92}
//   {"kind":"resize","label":"main","width":640,"height":120}
//        width and height: the window's inner size in CSS pixels (physical pixels divided
//        by its scale factor), the size the page's viewport takes; left out when unknown
//   {"kind":"close","label":"main"}
//   {"kind":"post","label":"main","data":{...}}         a web message for the page
//   {"kind":"response","id":3,"status":200,"reason":"OK","headers":[["Content-Type","text/html"]],
//    "body":"<base64>"}
//   {"kind":"drag","label":"main"}                        the native move a drag region started
//
// Everything else (the dispatcher, the permissions, the window operations through the app)
// is the same code as in the program. Main thread only, except that replies may be posted
// from any thread: `write_line` must be safe to call from any thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "desktop/assets/http_answer.h"
#include "desktop/bridge/app_bridge_window.h"
#include "desktop/bridge/bridge_router.h"
#include "desktop/framework/app.h"
#include "desktop/framework/page_host.h"

namespace tovima::desktop {

class LinesPageHost final : public PageHost {
 public:
  using WriteLine = std::function<void(std::string line)>;

  // `app` must outlive the host.
  LinesPageHost(App& app, CommandHandler dispatcher, RequestAnswerer answer_request, WriteLine write_line);

  Status open_page(std::string_view label, std::uintptr_t native_handle, std::string_view page) override;
  void close_page(std::string_view label) override;
  void window_resized(std::string_view label) override;
  void window_focused(std::string_view) override {}
  void window_visibility_changed(std::string_view, bool) override {}
  void emit(std::string_view event, const nlohmann::ordered_json& payload) override;

  // One line from the driver. A line that is not understood is answered with
  // {"kind":"error","error":"..."} so that the driver's tests see it.
  void handle_line(std::string_view line);

 private:
  struct Page {
    std::unique_ptr<AppBridgeWindow> window;
    BridgeRouter::PageId id = 0;
  };

  App& app_;
  RequestAnswerer answer_request_;
  WriteLine write_line_;
  BridgeRouter router_;
  std::map<std::string, Page, std::less<>> pages_;

  // The line for `kind` about the window, with its viewport size when the app knows it.
  std::string window_line(std::string_view kind, std::string_view label) const;
};

}  // namespace tovima::desktop
