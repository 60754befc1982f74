// The tray icon "tovima" and its menu: Open (with the main shortcut beside it), Reindex
// now, Settings… (Ctrl+Comma), Quit, in the interface language. Main thread only.
#pragma once

#include <string>

#include "app/app_state.h"
#include "desktop/framework/app.h"

namespace tovima::app {

inline constexpr const char* tray_icon_id = "tovima";

// The menu from the current settings. Fails only when an item cannot be made even without
// its accelerator; the text says why.
desktop::Status build_tray_menu(const AppState& state, desktop::Menu& menu);

// Gives the tray icon "tovima" a menu built afresh from the current settings (after the
// language or the main shortcut changed). No icon yet, or a menu that cannot be built or
// set: the old menu stays, and nothing is reported.
void refresh_tray_menu(desktop::App& app, const AppState& state);

// A left-button click released on the icon shows the launcher (never hides it).
void on_tray_icon_event(desktop::App& app, AppState& state, const desktop::TrayIconEvent& event);

// "open", "reindex", "settings", "quit"; any other identifier does nothing.
void on_tray_menu(desktop::App& app, AppState& state, const std::string& item_id);

}  // namespace tovima::app
