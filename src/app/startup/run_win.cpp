#include "app/startup/run.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/app_context.h"
#include "app/embedded_assets.h"
#include "app/launcher/launcher_window.h"
#include "app/launcher/quit.h"
#include "app/startup/program_commands.h"
#include "app/startup/second_instance.h"
#include "app/startup/setup.h"
#include "app/startup/startup.h"
#include "app/updates/updates.h"
#include "base/stack_thread.h"
#include "desktop/framework/app_win.h"
#include "update/system_update_platform.h"

namespace tovima::app {

namespace {

// Abnormal termination without clean-up: no destructor runs and no thread is stopped.
[[noreturn]] void end_at_once(const std::string& message) {
  std::fputs(message.c_str(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
  std::_Exit(1);
}

AppContext build_configuration() {
  std::optional<AppContext> context;
  const std::function<void()> job = [&context] { context.emplace(app_context(embedded_asset_table())); };
  if (std::optional<std::string> error = base::run_on_stack_thread(base::configuration_stack_bytes, job)) {
    end_at_once("unable to create thread with 8MiB stack: " + *error);
  }
  // The thread's guard has written what went wrong.
  if (!context) end_at_once("tovima: the application configuration could not be built");
  return std::move(*context);
}

}  // namespace

void run(const PageHostMaker& make_page_host) {
  StartupCapture capture = build_startup_state(load_startup_files());
  const SharedAppState state = capture.state;
  desktop::AppHooks hooks;
  hooks.on_second_instance = [state](desktop::App& app, std::vector<std::string> arguments,
                                     std::string working_folder) {
    on_second_instance(app, *state, arguments, working_folder);
  };
  hooks.on_quit_request = [](desktop::App& app) { quit(app); };
  hooks.on_window_event = [state](desktop::App& app, const std::string& label, desktop::WindowEvent& event) {
    window_event_handler(app, *state, label, event);
  };
  AppContext context = build_configuration();
  // The pages' commands and the update loop, with their async runtime: never destroyed
  // (run_app ends the process when its loop ends).
  ProgramCommands commands(state, updater_config(context), update::make_system_update_platform());
  std::optional<desktop::IconImage> window_icon;
  if (context.default_window_icon.size() == 32 * 32 * 4) {
    window_icon = desktop::IconImage{32, 32, {context.default_window_icon.begin(),
                                              context.default_window_icon.end()}};
  }
  hooks.setup = [capture = std::move(capture), window_icon, &commands](desktop::App& app) mutable {
    SetupEffects effects = system_setup_effects();
    effects.window_icon = window_icon;
    effects.spawn_update_check = [&commands](desktop::App& owner, const SharedAppState&) {
      commands.spawn_update_check(owner);
    };
    return setup_app(app, std::move(capture), std::move(effects));
  };
  hooks.identifier = context.identity.identifier;
  hooks.windows.push_back(context.launcher_window);

  // Like everything here, never destroyed: run_app ends the process when its loop ends,
  // and the background threads it never stops may still be using any of it.
  std::unique_ptr<desktop::PageHost> page_host;
  desktop::run_app(std::move(hooks), context.identity.product_name,
                   [&page_host, &context, &make_page_host, &commands](desktop::WinApp& app) {
                     if (!make_page_host) return;
                     page_host = make_page_host(app, context, commands.dispatcher(app));
                     app.set_page_host(page_host.get());
                   });
}

}  // namespace tovima::app
