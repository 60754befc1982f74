/*
 * Looks a call up by name in a constant table and runs the matching body, either at once or inside
 * a spawned task. Synchronous bodies decode, work and answer in one go, while asynchronous ones
 * pass the responder on to a task function or an update job. Both routes go through the same
 * guard, which turns an exception from a body into a rejection. What the bodies share is reached
 * through the one context passed to each.
 */
#include "app/commands/invoke_handler.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/commands/async_commands.h"
#include "app/commands/command_args.h"
#include "app/commands/sync_commands.h"
#include "app/launcher/launcher_window.h"

namespace tovima::app {
namespace {

using desktop::CommandCall;
using desktop::Responder;
using Context = std::shared_ptr<const CommandContext>;

// Runs a body; a body that throws still answers its call, naming the failure.
void answer_guarded(const CommandRow& row, const Context& context, const CommandCall& call) noexcept {
  // The responder is borrowed from the call, which the caller keeps alive while the body runs.
  // Since this function is noexcept, the two handlers together keep a throwing body from ending
  // the program, including one that throws something not derived from std::exception.
  const Responder& responder = call.responder;
  try {
    row.body(context, call);
  } catch (const std::exception& failure) {
    responder.reject(desktop::handler_failed_error(responder.command(), failure.what()));
  } catch (...) {
    responder.reject(desktop::handler_failed_error(responder.command(), "unknown failure"));
  }
}

std::string not_available(const std::string& command) {
  return desktop::handler_failed_error(command, "not available in this build");
}

// The bodies capture nothing, so they convert to plain function pointers and the table can be
// constexpr. Each body returns at its first bad argument, so the order of the checks decides which
// error the page sees: a search with neither a query nor a valid limit hears about the query.
constexpr CommandRow commands[] = {
    {"search", RunsOn::MainThread,
     [](const Context& context, const CommandCall& call) {
       const auto args = CommandArgs::of(call.name, call.payload);
       if (!args) return call.responder.reject(args.error());
       const auto query = args.value().required_text("query");
       if (!query) return call.responder.reject(query.error());
       const auto limit = args.value().optional_unsigned("limit");
       if (!limit) return call.responder.reject(limit.error());
       // An absent or null limit arrives here as an empty optional, not as zero, and is passed on
       // as such.
       call.responder.resolve(search_response_json(search_command(*context->state, query.value(), limit.value())));
     }},
    {"launch", RunsOn::AsyncTask,
     [](const Context& context, const CommandCall& call) {
       const auto args = CommandArgs::of(call.name, call.payload);
       if (!args) return call.responder.reject(args.error());
       const auto id = args.value().required_text("id");
       if (!id) return call.responder.reject(id.error());
       const auto elevated = args.value().required_bool("elevated");
       if (!elevated) return call.responder.reject(elevated.error());
       // The id is a local of this body and is passed by reference. That holds because the task
       // function uses it only before returning, and its job captures the found target's fields
       // instead.
       launch_task(context, id.value(), elevated.value(), call.responder);
     }},
    {"reveal_in_explorer", RunsOn::AsyncTask,
     [](const Context& context, const CommandCall& call) {
       const auto args = CommandArgs::of(call.name, call.payload);
       if (!args) return call.responder.reject(args.error());
       const auto id = args.value().required_text("id");
       if (!id) return call.responder.reject(id.error());
       reveal_in_explorer_task(context, id.value(), call.responder);
     }},
    {"reindex", RunsOn::AsyncTask,
     [](const Context& context, const CommandCall& call) { reindex_task(context, call.responder); }},
    {"index_stats", RunsOn::MainThread,
     [](const Context& context, const CommandCall& call) {
       call.responder.resolve(index_stats_command(*context->state));
     }},
    {"begin_drag", RunsOn::MainThread,
     [](const Context& context, const CommandCall& call) {
       begin_drag_command(*context->state);
       call.responder.resolve(nullptr);
     }},
    {"end_drag", RunsOn::MainThread,
     [](const Context& context, const CommandCall& call) {
       end_drag_command(*context->state);
       call.responder.resolve(nullptr);
     }},
    {"hide_window", RunsOn::MainThread,
     [](const Context& context, const CommandCall& call) {
       hide_main(context->app);
       call.responder.resolve(nullptr);
     }},
    {"ui_config", RunsOn::MainThread,
     [](const Context& context, const CommandCall& call) {
       call.responder.resolve(ui_config_json(ui_config_command(*context->state, context->ui_system)));
     }},
    {"open_site", RunsOn::AsyncTask,
     [](const Context& context, const CommandCall& call) { open_site_task(context, call.responder); }},
    {"clear_usage", RunsOn::MainThread,
     [](const Context& context, const CommandCall& call) {
       clear_usage_command(context->app, *context->state);
       call.responder.resolve(nullptr);
     }},
    {"check_update", RunsOn::AsyncTask,
     [](const Context& context, const CommandCall& call) {
       if (!context->updates) return call.responder.reject(not_available(call.name));
       // The responder is copied into the callback because the call may be gone when the outcome
       // arrives. An empty outcome also passes through or_interrupted, so either kind gets an
       // answer.
       context->updates->check([responder = call.responder](std::optional<update::CheckOutcome> outcome) {
         responder.answer(check_update_reply(or_interrupted(std::move(outcome))));
       });
     }},
    {"get_settings", RunsOn::MainThread,
     [](const Context& context, const CommandCall& call) {
       call.responder.resolve(get_settings_command(*context->state));
     }},
    {"set_settings", RunsOn::MainThread,
     [](const Context& context, const CommandCall& call) {
       const auto args = CommandArgs::of(call.name, call.payload);
       if (!args) return call.responder.reject(args.error());
       const auto next = args.value().required_value("next");
       if (!next) return call.responder.reject(next.error());
       // Decoding comes before the availability check, so a malformed record is reported as an
       // invalid argument even when the context has no set_settings.
       auto settings = base::settings_from_value(*next.value());
       if (!settings) {
         return call.responder.reject(desktop::invalid_argument_error(call.name, "next", settings.error()));
       }
       if (!context->set_settings) return call.responder.reject(not_available(call.name));
       call.responder.answer(context->set_settings(*context, std::move(settings).value()));
     }},
    {"open_settings", RunsOn::AsyncTask,
     [](const Context& context, const CommandCall& call) { open_settings_task(context, call.responder); }},
    {"install_update", RunsOn::AsyncTask,
     [](const Context& context, const CommandCall& call) {
       if (!context->updates) return call.responder.reject(not_available(call.name));
       // After a successful installation the process has ended in the job: no answer.
       context->updates->install([responder = call.responder](std::optional<update::UpdateStatus> outcome) {
         responder.answer(install_update_reply(or_interrupted(std::move(outcome))));
       });
     }},
    {"clear_icon_cache", RunsOn::MainThread,
     [](const Context& context, const CommandCall& call) {
       clear_icon_cache_command(*context->state);
       call.responder.resolve(nullptr);
     }},
};

}  // namespace

std::span<const CommandRow> command_table() { return commands; }

bool invoke_handler(const Context& context, CommandCall call) {
  const auto row = std::find_if(std::begin(commands), std::end(commands),
                                [&call](const CommandRow& candidate) { return candidate.name == call.name; });
  if (row == std::end(commands)) return false;
  if (row->runs_on == RunsOn::MainThread) {
    // The body runs inside this call, so a slow one holds up the main thread; work that may block
    // belongs in a row marked AsyncTask.
    answer_guarded(*row, context, call);
  } else {
    // The whole call moves into the task, which decodes and answers it.
    context->runtime.spawn([context, row, call = std::move(call)] { answer_guarded(*row, context, call); });
  }
  return true;
}

desktop::CommandHandler make_invoke_handler(Context context) {
  // The handler owns a share of the context for as long as it exists, and each spawned task takes
  // its own.
  return [context = std::move(context)](CommandCall call) { return invoke_handler(context, std::move(call)); };
}

}  // namespace tovima::app
