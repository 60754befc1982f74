/*
 * Turns the shortcut texts of the settings into global registrations that toggle the launcher.
 * register_hotkeys drops the old registrations and hands each trimmed text to register_shortcut,
 * which parses it and binds a handler that ends in on_shortcut. Errors come back as text for the
 * user, and nullopt means success.
 */
#include "app/launcher/shortcuts.h"

#include "app/launcher/launcher_window.h"
#include "base/messages.h"
#include "index/scan_rules.h"

namespace tovima::app {

std::optional<std::string> register_shortcut(desktop::App& app, const SharedAppState& state,
                                             std::string_view text, base::Language language) {
  const base::Language ui = base::ui_language(language);
  const std::optional<desktop::Shortcut> shortcut = desktop::parse_shortcut(text);
  if (!shortcut) {
    return base::fill_placeholder(base::message_text(base::MessageId::InvalidShortcut, ui), text);
  }
  // The handler keeps the state alive as long as the registration lasts.
  const desktop::Status status = app.register_shortcut(
      *shortcut, [state](desktop::App& owner, const desktop::Shortcut&, desktop::ShortcutState pressed) {
        on_shortcut(owner, *state, pressed);
      });
  if (status.ok()) return std::nullopt;
  return base::fill_placeholder(base::message_text(base::MessageId::RegisterFailed, ui), text) +
         ": " + status.error();
}

std::optional<std::string> register_hotkeys(desktop::App& app, const SharedAppState& state,
                                            const base::Settings& settings) {
  // Without this, a combination the user has just removed from the settings would go on toggling
  // the launcher.
  app.unregister_all_shortcuts();  // a failure here changes nothing we could act on
  const std::string_view main = index::trim_white_space(settings.hotkey);
  if (auto error = register_shortcut(app, state, main, settings.language)) return error;
  // An alternate of two blanks trims to empty and is skipped without an error. The main shortcut
  // has no such check, so a blank one goes on to the parser.
  if (settings.hotkey_alt) {
    const std::string_view alternate = index::trim_white_space(*settings.hotkey_alt);
    if (!alternate.empty()) return register_shortcut(app, state, alternate, settings.language);
  }
  return std::nullopt;
}

void on_shortcut(desktop::App& app, AppState& state, desktop::ShortcutState shortcut_state) {
  // Acting on the release as well would toggle twice per keystroke and undo the press.
  if (shortcut_state == desktop::ShortcutState::Pressed) toggle_main(app, state);
}

}  // namespace tovima::app
