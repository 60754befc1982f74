#include "app/launcher/quit.h"

#include <cstdlib>

namespace tovima::app {

void quit(desktop::App& app) {
  if (!app.request_exit(0)) {
    // The loop cannot take the request: leave at once, without waiting for anyone.
    // Windows takes the windows and the tray icon down with the process.
    std::_Exit(0);
  }
}

}  // namespace tovima::app
