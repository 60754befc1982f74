/*
 * Ties the page commands and the update loop to one runtime and one lazily made UpdateJobs.
 * Whichever of dispatcher and spawn_update_check runs first creates that object, and the other
 * receives the same one.
 */
#include "app/startup/program_commands.h"

#include <utility>

#include "app/commands/invoke_handler.h"
#include "app/commands/set_settings.h"
#include "app/updates/update_task.h"
#include "app/updates/updates.h"

namespace tovima::app {

ProgramCommands::ProgramCommands(SharedAppState state, update::UpdaterConfig updater,
                                 std::unique_ptr<update::UpdatePlatform> platform, ShellJobs shell)
    : state_(std::move(state)), updater_(std::move(updater)), platform_(std::move(platform)), shell_(std::move(shell)) {}

std::shared_ptr<UpdateJobs> ProgramCommands::update_jobs(desktop::App& app) {
  // Only the first call uses `app`; later calls return the existing jobs whatever application they
  // are given.
  if (!update_jobs_) {
    update_jobs_ = UpdateJobs::create(runtime_, std::make_shared<const UpdateContext>(UpdateContext{app, state_, updater_, *platform_}));
  }
  return update_jobs_;
}

desktop::CommandHandler ProgramCommands::dispatcher(desktop::App& app) {
  return make_invoke_handler(std::make_shared<const CommandContext>(CommandContext{
      .state = state_,
      .app = app,
      .runtime = runtime_,
      .shell = shell_,
      .updates = update_jobs(app),
      .set_settings = [](const CommandContext& context, base::Settings next) {
        return set_settings_command(context.app, context.state, next);
      }}));
}

void ProgramCommands::spawn_update_check(desktop::App& app) {
  // The qualifier is needed: a plain spawn_update_check would find this member instead of the
  // namespace's function.
  app::spawn_update_check(runtime_, update_jobs(app));
}

}  // namespace tovima::app
