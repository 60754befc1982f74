// The program's pages in its windows: the WebView2 host serving the embedded front end
// under the pages' policy, keeping the runtime's profile in the data folder. Windows build
// only; main thread only.
#pragma once

#include <memory>

#include "app/app_context.h"
#include "desktop/bridge/command_call.h"
#include "desktop/framework/app.h"
#include "desktop/framework/page_host.h"

namespace tovima::app {

// The page host of `run` (a PageHostMaker) for the windows of `app`, which must outlive it;
// the pages' commands go to `dispatcher`. When the WebView2 runtime is missing or fails,
// the host has said so once on standard error and the windows stay empty; the rest of the
// program runs on.
std::unique_ptr<desktop::PageHost> webview_page_host(desktop::App& app, const AppContext& context,
                                                     desktop::CommandHandler dispatcher);

}  // namespace tovima::app
