#include "app/commands/set_settings.h"

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/commands/autostart.h"
#include "app/launcher/shortcuts.h"
#include "app/launcher/tray.h"
#include "base/page_events.h"

namespace tovima::app {
namespace {

// Puts the previous shortcuts back after a failed change. When even they cannot all be
// registered, the program was already running on the fallback the setup hook adds in
// that case: add it again, so a failed change never leaves fewer shortcuts than before.
void restore_shortcuts(desktop::App& app, const SharedAppState& state, const base::Settings& old) {
  if (register_hotkeys(app, state, old)) {
    register_shortcut(app, state, fallback_shortcut, old.language);  // best effort
  }
}

}  // namespace

desktop::CommandReply set_settings_command(desktop::App& app, const SharedAppState& state,
                                           const base::Settings& next,
                                           const SetSettingsEffects& effects) {
  const base::Settings old = state->settings.copy();
  // Errors speak the language the new record asks for, not the one in force.
  const base::Language language = effects.resolve_language(next.language);
  if (const std::optional<base::MessageId> refusal = settings_refusal(next)) {
    return desktop::CommandReply::failure(base::message_text(*refusal, language));
  }

  const SettingsChanges changes = compare_settings(old, next, effects.resolve_language);
  // Unchanged texts leave the registrar alone, even when it holds the setup hook's
  // fallback instead of the user's shortcut.
  if (changes.shortcuts) {
    if (std::optional<std::string> error = register_hotkeys(app, state, next)) {
      restore_shortcuts(app, state, old);
      return desktop::CommandReply::failure(std::move(*error));
    }
  }
  if (changes.autostart) set_autostart(app, next.autostart);
  effects.save(next);  // a failure leaves the previous file whole; the record holds in memory
  state->settings.replace(next);

  // Everything below reads the record again, so it comes after the store.
  if (changes.sources) request_index(*state, index::IndexRequest::remerge());
  if (changes.chrome) redress_launcher(app, next.chrome, effects.dressing);
  if (changes.tray_menu) {
    // Already on the main thread, so the menu is rebuilt before the event goes out.
    app.run_on_main_thread([&app, state] { refresh_tray_menu(app, *state); });
  }
  // The event and the reply carry the record with its keys in declared order.
  desktop::ReplyValue stored = base::settings_value(next);
  app.emit(base::settings_event, stored);
  return desktop::CommandReply::success(std::move(stored));
}

}  // namespace tovima::app
