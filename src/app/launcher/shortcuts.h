// The launcher's global shortcuts: the `hotkey` of the settings and the optional
// `hotkey_alt`, both toggling the launcher.
//
// Threading: called on the main thread (the setup hook, set_settings); the framework also
// accepts the registrations from other threads by handing them to the main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "base/language.h"
#include "desktop/framework/app.h"

namespace tovima::app {

// Registered beside whatever did register when the settings' shortcuts cannot all be, so
// the launcher stays reachable; the settings keep the user's texts.
inline constexpr std::string_view fallback_shortcut = "Alt+Space";

// Unregisters every shortcut of the program, then registers the trimmed `hotkey` and, when
// present and not blank, the trimmed `hotkey_alt`. Returns the first error text (worded in
// the settings' interface language); when the main shortcut fails the alternate is not
// tried, when the alternate fails the main one stays registered.
std::optional<std::string> register_hotkeys(desktop::App& app, const SharedAppState& state,
                                            const base::Settings& settings);

// Registers one shortcut text with on_shortcut as its handler. Errors: "Invalid shortcut:
// <text>" when the text is not a combination, "Could not register <text>: <detail>" when
// Windows refuses it (in the interface language resolved from `language`).
std::optional<std::string> register_shortcut(desktop::App& app, const SharedAppState& state,
                                             std::string_view text, base::Language language);

// Every press toggles the launcher; releases do nothing.
void on_shortcut(desktop::App& app, AppState& state, desktop::ShortcutState shortcut_state);

}  // namespace tovima::app
