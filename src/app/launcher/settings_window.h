// The settings window "settings": created on first use with the settings page, shown
// again afterwards, and given a window subclass that reports Alt+Space to the page (see
// alt_space.h for why). Main thread only.
#pragma once

#include "app/app_state.h"
#include "desktop/framework/app.h"
#include "desktop/framework/window_declaration.h"

namespace tovima::app {

// The window's parameters: 600 x 480 logical pixels, centred, frameless, transparent,
// fixed size, hidden until its page shows it, titled in the interface language.
desktop::WindowDeclaration settings_window_declaration(base::Language language);

// Hides the launcher, then shows and focuses the settings window, creating it when needed.
void open_settings(desktop::App& app, AppState& state);

// Installs the Alt+Space subclass on the window; false when it cannot be installed (the
// window then works without the capture). The native build has nothing to install.
bool install_alt_space_capture(desktop::App& app, std::uintptr_t window);

}  // namespace tovima::app
