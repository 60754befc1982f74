#include "app/launcher/pages_win.h"

#include <utility>

#include "base/data_dir.h"
#include "desktop/assets/asset_protocol.h"
#include "desktop/webview2/webview_host_win.h"

namespace tovima::app {

std::unique_ptr<desktop::PageHost> webview_page_host(desktop::App& app, const AppContext& context,
                                                     desktop::CommandHandler dispatcher) {
  desktop::WebViewHostOptions options;
  options.dispatcher = std::move(dispatcher);
  options.answer_request = desktop::asset_request_answerer(context.assets, context.security_policy);
  // The runtime's profile (cache, storage) in a folder of its own, apart from our files.
  options.user_data_folder = base::data_dir() / "WebView2";
#ifdef NDEBUG
  options.dev_tools = false;
#else
  options.dev_tools = true;
#endif
  return std::make_unique<desktop::WebView2Host>(app, std::move(options));
}

}  // namespace tovima::app
