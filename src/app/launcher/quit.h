// Ending the program the normal way: the event loop exits with code 0, the windows and the
// tray icon are taken down, and the process ends with that code. The tray menu's "quit"
// and another program's request to quit (the installer's) both end here. Main thread only.
#pragma once

#include "desktop/framework/app.h"

namespace tovima::app {

void quit(desktop::App& app);

}  // namespace tovima::app
