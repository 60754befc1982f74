// The native build has no settings window to subclass.
#include "app/launcher/settings_window.h"

namespace tovima::app {

bool install_alt_space_capture(desktop::App&, std::uintptr_t) { return false; }

}  // namespace tovima::app
