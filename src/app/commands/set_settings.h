// "set_settings": the only way the user's settings change while the program runs. The
// settings page sends the whole new record on every change of a control; the command
// checks it, moves the shortcuts and start with Windows, saves "settings.json", makes the
// record current, then brings the running program in line with it (catalogue merge,
// launcher dressing, tray menu) and tells every page with "tovima://settings".
//
// A refusal, or a changed shortcut that cannot be registered, changes nothing: the
// previous shortcuts are put back and the error names the one that failed. After that
// point the command always succeeds; a failed save leaves the record in force in memory
// only, and the previous "settings.json" whole.
//
// Main thread only (a synchronous command): two updates never interleave. Locks are held
// only to copy the current record and to store the new one.
#pragma once

#include <functional>

#include "app/app_state.h"
#include "app/commands/settings_changes.h"
#include "app/launcher/chrome.h"
#include "base/messages.h"
#include "base/settings.h"
#include "desktop/bridge/command_call.h"
#include "desktop/framework/app.h"

namespace tovima::app {

// What the command reaches besides the framework and AppState: the system's in the
// program, recording ones in tests.
struct SetSettingsEffects {
  std::function<void(const base::Settings&)> save = [](const base::Settings& settings) {
    base::save_settings(settings);
  };
  LanguageResolver resolve_language = &base::ui_language;
  ChromeDressing dressing;
};

// Answers the stored record (its compact JSON form), or the error text when nothing was
// changed.
desktop::CommandReply set_settings_command(desktop::App& app, const SharedAppState& state,
                                           const base::Settings& next,
                                           const SetSettingsEffects& effects = {});

}  // namespace tovima::app
