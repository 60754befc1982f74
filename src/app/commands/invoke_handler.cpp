#include <array>
#include <exception>
#include <string_view>
#include <utility>

#include "app/commands/async_commands.h"
#include "app/commands/command_args.h"
#include "app/commands/commands.h"
#include "app/commands/sync_commands.h"
#include "app/launcher/launcher_window.h"

namespace tovima::app {
namespace {

using desktop::CommandCall;
using desktop::Responder;

// Runs a body; a body that throws still answers its call, naming the failure.
template <typename Body>
void answer_guarded(const Responder& responder, Body&& body) noexcept {
  try {
    body();
  } catch (const std::exception& failure) {
    responder.reject(desktop::handler_failed_error(responder.command(), failure.what()));
  } catch (...) {
    responder.reject(desktop::handler_failed_error(responder.command(), "unknown failure"));
  }
}

std::string not_available(const std::string& command) {
  return desktop::handler_failed_error(command, "not available in this build");
}

// The synchronous commands: decoded and answered here, on the main thread.
bool run_sync(const std::shared_ptr<const CommandContext>& context, const CommandCall& call) {
  const std::string& name = call.name;
  const Responder& responder = call.responder;
  AppState& state = *context->state;

  if (name == "search") {
    answer_guarded(responder, [&] {
      auto args = CommandArgs::of(name, call.payload);
      if (failed(args)) return responder.reject(error_of(args));
      auto query = std::get<CommandArgs>(args).required_text("query");
      if (failed(query)) return responder.reject(error_of(query));
      auto limit = std::get<CommandArgs>(args).optional_unsigned("limit");
      if (failed(limit)) return responder.reject(error_of(limit));
      responder.resolve(search_response_json(
          search_command(state, std::get<std::string>(query), std::get<std::optional<std::uint64_t>>(limit))));
    });
  } else if (name == "index_stats") {
    answer_guarded(responder, [&] { responder.resolve(index_stats_command(state)); });
  } else if (name == "begin_drag") {
    answer_guarded(responder, [&] {
      begin_drag_command(state);
      responder.resolve(nullptr);
    });
  } else if (name == "end_drag") {
    answer_guarded(responder, [&] {
      end_drag_command(state);
      responder.resolve(nullptr);
    });
  } else if (name == "hide_window") {
    answer_guarded(responder, [&] {
      hide_main(context->app);
      responder.resolve(nullptr);
    });
  } else if (name == "ui_config") {
    answer_guarded(responder, [&] { responder.resolve(ui_config_json(ui_config_command(state, context->ui_system))); });
  } else if (name == "get_settings") {
    answer_guarded(responder, [&] { responder.resolve(get_settings_command(state)); });
  } else if (name == "clear_usage") {
    answer_guarded(responder, [&] {
      clear_usage_command(context->app, state);
      responder.resolve(nullptr);
    });
  } else if (name == "clear_icon_cache") {
    answer_guarded(responder, [&] {
      clear_icon_cache_command(state);
      responder.resolve(nullptr);
    });
  } else if (name == "set_settings") {
    answer_guarded(responder, [&] {
      auto args = CommandArgs::of(name, call.payload);
      if (failed(args)) return responder.reject(error_of(args));
      auto next = std::get<CommandArgs>(args).required_value("next");
      if (failed(next)) return responder.reject(error_of(next));
      auto settings = base::settings_from_value(*std::get<const nlohmann::json*>(next));
      if (const auto* error = std::get_if<base::DecodeError>(&settings)) {
        return responder.reject(desktop::invalid_argument_error(name, "next", error->what));
      }
      if (!context->set_settings) return responder.reject(not_available(name));
      responder.answer(context->set_settings(*context, std::move(std::get<base::Settings>(settings))));
    });
  } else {
    return false;
  }
  return true;
}

// The asynchronous commands: the whole call moves into a task, which decodes and answers.
using TaskBody = void (*)(const std::shared_ptr<const CommandContext>&, const CommandCall&);

constexpr std::pair<std::string_view, TaskBody> async_commands[] = {
    {"launch",
     [](const std::shared_ptr<const CommandContext>& context, const CommandCall& call) {
       auto args = CommandArgs::of(call.name, call.payload);
       if (failed(args)) return call.responder.reject(error_of(args));
       launch_task(context, std::get<CommandArgs>(args), call.responder);
     }},
    {"reveal_in_explorer",
     [](const std::shared_ptr<const CommandContext>& context, const CommandCall& call) {
       auto args = CommandArgs::of(call.name, call.payload);
       if (failed(args)) return call.responder.reject(error_of(args));
       reveal_in_explorer_task(context, std::get<CommandArgs>(args), call.responder);
     }},
    {"reindex",
     [](const std::shared_ptr<const CommandContext>& context, const CommandCall& call) {
       reindex_task(context, call.responder);
     }},
    {"open_site",
     [](const std::shared_ptr<const CommandContext>& context, const CommandCall& call) {
       open_site_task(context, call.responder);
     }},
    {"open_settings",
     [](const std::shared_ptr<const CommandContext>& context, const CommandCall& call) {
       open_settings_task(context, call.responder);
     }},
    {"check_update",
     [](const std::shared_ptr<const CommandContext>& context, const CommandCall& call) {
       if (!context->updates) return call.responder.reject(not_available(call.name));
       context->updates->check([responder = call.responder](std::optional<update::CheckOutcome> outcome) {
         responder.answer(check_update_reply(or_interrupted(std::move(outcome))));
       });
     }},
    {"install_update",
     [](const std::shared_ptr<const CommandContext>& context, const CommandCall& call) {
       if (!context->updates) return call.responder.reject(not_available(call.name));
       // After a successful installation the process has ended in the job: no answer.
       context->updates->install([responder = call.responder](std::optional<update::UpdateStatus> outcome) {
         responder.answer(install_update_reply(or_interrupted(std::move(outcome))));
       });
     }},
};

}  // namespace

bool invoke_handler(const std::shared_ptr<const CommandContext>& context, CommandCall call) {
  for (const auto& [name, body] : async_commands) {
    if (call.name != name) continue;
    context->runtime.spawn([context, call = std::move(call), body = body] {
      answer_guarded(call.responder, [&] { body(context, call); });
    });
    return true;
  }
  return run_sync(context, call);
}

desktop::CommandHandler make_invoke_handler(std::shared_ptr<const CommandContext> context) {
  return [context = std::move(context)](CommandCall call) { return invoke_handler(context, std::move(call)); };
}

}  // namespace tovima::app
