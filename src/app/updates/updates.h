// The program's side of updating: the checks and installations that the background update
// task and the two commands "check_update" and "install_update" make through the updater
// component, and the idle test that keeps an update from interrupting the user.
//
// Blocking: each call waits for the updater (network, download) or, for the idle test, for
// the main thread's answer, so the program runs them on the runtime's blocking pool, the
// checks and installations one at a time (update_jobs.h).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/app_context.h"
#include "app/app_state.h"
#include "desktop/bridge/command_call.h"
#include "desktop/framework/app.h"
#include "update/update_loop.h"
#include "update/update_platform.h"
#include "update/updater.h"

namespace tovima::app {

// What updating needs of the application; every reference must outlive the tasks that use
// it (the framework and the platform live until the process ends).
struct UpdateContext {
  desktop::App& app;
  SharedAppState state;
  update::UpdaterConfig config;  // the updater settings of the application configuration
  update::UpdatePlatform& platform;
};

// The updater's settings as the application configuration states them, with the program's
// own version to compare against.
update::UpdaterConfig updater_config(const AppContext& context);

// The version text of a newer release, nothing, or the updater's error text.
update::CheckOutcome check_for_update(const UpdateContext& context);

// A fresh check, then download, verify and install what it finds. Nothing when there was
// nothing to install (or, with a platform whose exit returns, after installing); otherwise
// the error. On Windows a successful installation ends the process inside this call.
update::UpdateStatus install_available_update(const UpdateContext& context);

// True when installing now would not disturb the user: no index run active and the
// launcher window "main" hidden (or absent, or not answering).
bool is_idle_for_update(const UpdateContext& context);

// What a check or an installation found, where nothing means that its job ended
// abnormally: that becomes an error too.
update::CheckOutcome or_interrupted(std::optional<update::CheckOutcome> outcome);
update::UpdateStatus or_interrupted(std::optional<update::UpdateStatus> outcome);

// The answers of the two commands: the version as a JSON string or null, or the error.
desktop::CommandReply check_update_reply(const update::CheckOutcome& outcome);
desktop::CommandReply install_update_reply(const update::UpdateStatus& outcome);

}  // namespace tovima::app
