// The program's commands for the life of the process: the async runtime that the pages'
// commands and the update loop share, the updater's settings and platform, and the shell.
//
// `run` builds one before the event loop starts and never destroys it (the process ends
// without clean-up). The page host gets its dispatcher from dispatcher(app) when the
// framework's application exists; the setup hook's last step is spawn_update_check(app).
// Both are given the same application: the commands and the loop share one UpdateJobs, so
// that their checks and installations run one at a time.
//
// "set_settings" gets its body from set_settings.h, with the system's save, language and
// window dressing.
#pragma once

#include <memory>

#include "app/app_state.h"
#include "app/command_runtime.h"
#include "app/commands/command_context.h"
#include "app/updates/update_jobs.h"
#include "desktop/bridge/command_call.h"
#include "desktop/framework/app.h"
#include "update/update_platform.h"
#include "update/updater.h"

namespace tovima::app {

class ProgramCommands {
 public:
  ProgramCommands(SharedAppState state, update::UpdaterConfig updater, std::unique_ptr<update::UpdatePlatform> platform,
                  ShellJobs shell = system_shell_jobs());
  ProgramCommands(const ProgramCommands&) = delete;
  ProgramCommands& operator=(const ProgramCommands&) = delete;

  // invoke_handler over the real commands of `app`, which must outlive this object. Main
  // thread only, like spawn_update_check.
  desktop::CommandHandler dispatcher(desktop::App& app);

  // Starts the update loop as a task on the runtime and returns at once.
  void spawn_update_check(desktop::App& app);

 private:
  // Made by the first of dispatcher and spawn_update_check.
  std::shared_ptr<UpdateJobs> update_jobs(desktop::App& app);

  SharedAppState state_;
  update::UpdaterConfig updater_;
  std::unique_ptr<update::UpdatePlatform> platform_;
  ShellJobs shell_;
  std::shared_ptr<UpdateJobs> update_jobs_;  // main thread only; its jobs keep it alive
  // Last, so that it stops first: no task outlives what it reaches.
  CommandRuntime runtime_;
};

}  // namespace tovima::app
