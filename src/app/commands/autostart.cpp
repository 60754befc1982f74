/*
 * Passes the wanted state straight to the framework's app object.
 */
#include "app/commands/autostart.h"

namespace tovima::app {

void set_autostart(desktop::App& app, bool enabled) { app.set_autostart(enabled); }

}  // namespace tovima::app
