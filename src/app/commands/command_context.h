// What the commands reach: the shared state, the framework, the async runtime and the
// parts of the system that tests stand in for. One CommandContext serves every call and is
// shared with the tasks that outlive the call that started them. The program's own comes
// from ProgramCommands (program_commands.h).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/app_state.h"
#include "app/command_runtime.h"
#include "app/commands/ui_config.h"
#include "app/updates/update_jobs.h"
#include "base/language.h"
#include "base/settings.h"
#include "desktop/bridge/command_call.h"
#include "desktop/framework/app.h"

namespace tovima::app {

// The blocking jobs of "launch", "reveal_in_explorer" and "open_site" (shell_jobs.h), as
// values so that tests stand in for the shell. Each returns nothing or an error text.
struct ShellJobs {
  std::function<std::optional<std::string>(const std::string& file, const std::string& params,
                                           const std::string& dir, bool elevated, base::Language)>
      start_entry;
  std::function<std::optional<std::string>(const std::string& path, base::Language)> select_in_explorer;
  std::function<std::optional<std::string>(base::Language)> open_product_site;
};

// The Windows shell's jobs; in the native build every job fails with ExecNoAssociation,
// since there is no shell to start anything with.
ShellJobs system_shell_jobs();

struct CommandContext {
  SharedAppState state;
  desktop::App& app;           // outlives every task
  CommandRuntime& runtime;     // outlives every task
  ShellJobs shell = system_shell_jobs();
  std::function<UiSystemValues()> ui_system = read_ui_system_values;
  // What "check_update" and "install_update" ask; their jobs run on the blocking pool.
  std::shared_ptr<UpdateJobs> updates = nullptr;
  // The body of "set_settings", given the decoded record; it comes with the settings
  // window's side of the program.
  std::function<desktop::CommandReply(const CommandContext&, base::Settings next)> set_settings = nullptr;
  // A context without `updates` or `set_settings` (a test's) answers those commands that
  // they are not available.
};

}  // namespace tovima::app
