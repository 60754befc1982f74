// Start with Windows, switched to match the "autostart" setting.
#pragma once

#include "desktop/framework/app.h"

namespace tovima::app {

// Switches start with Windows on or off, always writing (never asking first), so a value
// removed or disabled behind the program's back is put back at every start. Errors are
// discarded: the setting stays as the user chose it.
void set_autostart(desktop::App& app, bool enabled);

}  // namespace tovima::app
