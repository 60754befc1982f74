/*
 * Carries out the commands that answer through a responder from a worker task. Launching and
 * revealing look the entry up, hide the launcher and hand copies of what they need to the blocking
 * pool, whose continuation rejects with an error text or resolves with null. Reindexing sends a
 * request that carries a reply sender and lets a pool thread wait on the receiver. Opening the
 * settings only posts work to the app and resolves at once.
 */
#include "app/commands/async_commands.h"

#include <utility>

#include "app/commands/launch_target.h"
#include "app/launcher/launcher_window.h"
#include "app/launcher/settings_window.h"
#include "base/clock.h"
#include "base/messages.h"
#include "index/usage_file.h"

namespace tovima::app {
namespace {

using base::Language;
using base::MessageId;
using JobOutcome = std::optional<std::string>;  // nothing, or the job's error text

// Maps the language setting to a display language here, so callers can keep the setting itself and
// pass it unchanged to the shell jobs.
std::string worded(MessageId id, Language language) {
  return base::message_text(id, base::ui_language(language));
}

Language language_setting(const AppState& state) { return state.settings.read()->language; }

// A failed start or reveal brings the launcher back, guarded against the focus loss that
// the failing shell may cause right after.
void restore_after_failure(const CommandContext& context) {
  context.state->show_guard.store(base::now_ms() + show_guard_ms);
  restore_main(context.app);
}

}  // namespace

// An unknown id is rejected before anything is counted or hidden, so the launcher stays as it was.
void launch_task(std::shared_ptr<const CommandContext> context, const std::string& id, bool elevated,
                 desktop::Responder responder) {
  AppState& state = *context->state;
  const Language language = language_setting(state);
  std::optional<LaunchTarget> target = find_entry(state, id);
  if (!target) return responder.reject(worded(MessageId::ItemGone, language));

  // Counted and saved before the start, so a start that fails still counts.
  const std::string query = state.last_query.copy();
  {
    // The block ends the lock before the window is hidden and the job is posted, so the statistics
    // are not held meanwhile.
    const auto usage = state.usage.lock();
    usage->change([&](model::Usage& stats) { index::record_launch(stats, id, query); });
  }
  hide_main(context->app);

  const auto start = context->shell.start_entry;
  // The job owns copies of the callable and the target's fields, because this function may have
  // returned before a pool thread runs it.
  context->runtime.run_blocking<JobOutcome>(
      [start, file = target->file, params = target->params, dir = target->dir, elevated,
       language] { return start(file, params, dir, elevated, language); },
      [context, name = target->name, language, responder](std::optional<JobOutcome> outcome) {
        // An empty outer value means the job threw or never ran, a filled inner one is its error
        // text, and an empty inner one is success. If "Notes" fails with "no access", the page
        // gets "Notes: no access".
        if (!outcome) return responder.reject(worded(MessageId::LaunchInterrupted, language));
        if (*outcome) {
          restore_after_failure(*context);
          return responder.reject(name + ": " + **outcome);
        }
        responder.resolve(nullptr);
      });
}

void reveal_in_explorer_task(std::shared_ptr<const CommandContext> context, const std::string& id,
                             desktop::Responder responder) {
  const Language language = language_setting(*context->state);
  const std::optional<LaunchTarget> target = find_entry(*context->state, id);
  // Both rejections come before the window is hidden, so neither has to restore it.
  if (!target) return responder.reject(worded(MessageId::ItemGone, language));
  if (!target->reveal_path) return responder.reject(worded(MessageId::NotAFile, language));
  hide_main(context->app);

  const auto select = context->shell.select_in_explorer;
  context->runtime.run_blocking<JobOutcome>(
      [select, path = *target->reveal_path, language] { return select(path, language); },
      [context, language, responder](std::optional<JobOutcome> outcome) {
        if (!outcome) return responder.reject(worded(MessageId::OperationInterrupted, language));
        if (*outcome) {
          restore_after_failure(*context);
          return responder.reject(**outcome);
        }
        responder.resolve(nullptr);
      });
}

void reindex_task(std::shared_ptr<const CommandContext> context, desktop::Responder responder) {
  auto [reply, receiver] = base::make_oneshot<index::IndexStats>();
  const Language language = base::ui_language(language_setting(*context->state));
  // Without an indexer the request is dropped with its reply sender, and the wait below
  // ends at once with no reply.
  request_index(*context->state, index::IndexRequest::clear_icons_and_scan(std::move(reply)));

  // std::function needs a copyable callable, so the receiver is held by a shared pointer and the
  // lambda copies only that.
  auto waiting = std::make_shared<base::OneshotReceiver<index::IndexStats>>(std::move(receiver));
  context->runtime.run_blocking<std::optional<index::IndexStats>>(
      [waiting] { return waiting->wait(); },
      [language, responder](std::optional<std::optional<index::IndexStats>> outcome) {
        if (!outcome) return responder.reject(base::message_text(MessageId::IndexInterrupted, language));
        if (!*outcome) return responder.reject(base::message_text(MessageId::IndexNoReply, language));
        responder.resolve(index::index_stats_value(**outcome));
      });
}

void open_site_task(std::shared_ptr<const CommandContext> context, desktop::Responder responder) {
  const Language language = language_setting(*context->state);
  const auto open = context->shell.open_product_site;
  context->runtime.run_blocking<JobOutcome>(
      [open, language] { return open(language); },
      [language, responder](std::optional<JobOutcome> outcome) {
        if (!outcome) return responder.reject(worded(MessageId::LaunchInterrupted, language));
        if (*outcome) return responder.reject(**outcome);
        responder.resolve(nullptr);
      });
}

void open_settings_task(std::shared_ptr<const CommandContext> context, desktop::Responder responder) {
  // Whether the window opens is the settings window's concern; a loop that no longer
  // takes work drops the request without a word.
  context->app.post([context] { open_settings(context->app, *context->state); });
  responder.resolve(nullptr);
}

}  // namespace tovima::app
