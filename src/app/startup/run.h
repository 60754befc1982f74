// The launcher's start-up sequence, on the process's main thread: the three data files, the
// first catalogue and AppState, the framework's hooks (single instance first, then the
// shortcuts, the updater and start with Windows as the loop starts them), the application
// configuration built on an 8 MiB-stack thread, then the event loop.
#pragma once

#include <functional>
#include <memory>

#include "desktop/bridge/command_call.h"
#include "desktop/framework/app.h"
#include "desktop/framework/page_host.h"

namespace tovima::app {

struct AppContext;

// What shows the pages: made on the main thread once the framework's application exists,
// before any window, from the application configuration and the pages' command dispatcher.
// The program's is the WebView2 host; the page host program of the browser tests makes one
// that speaks JSON lines (tests/page_host). Nothing made: the windows stay empty.
using PageHostMaker = std::function<std::unique_ptr<desktop::PageHost>(
    desktop::App& app, const AppContext& context, desktop::CommandHandler dispatcher)>;

// Never returns: the process ends with the event loop's exit code (0 for a second start,
// which hands its arguments to the running instance and creates nothing). Start-up never
// fails because of a data file; a configuration thread that cannot be created, or an
// application that cannot be built, ends the process at once with a message on standard
// error. Windows build only.
[[noreturn]] void run(const PageHostMaker& make_page_host);

}  // namespace tovima::app
