// The command dispatcher: every call a page makes arrives at invoke_handler on the main
// thread with the command's name, its payload and its responder. One table lists the
// commands; each row says where its body runs (on the main thread, answering before the
// dispatcher returns, or as a task on the async runtime, answering later) and its body,
// which decodes its own arguments first. Every recognised call is answered exactly once,
// also when its body fails.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "app/commands/command_context.h"
#include "desktop/bridge/command_call.h"

namespace tovima::app {

enum class RunsOn : std::uint8_t { MainThread, AsyncTask };

struct CommandRow {
  std::string_view name;
  RunsOn runs_on;
  // Decodes the call's arguments, does the command's work and answers the call (a task
  // may answer from a later continuation). It may throw: the dispatcher answers then.
  void (*body)(const std::shared_ptr<const CommandContext>& context, const desktop::CommandCall& call);
};

// Every command the pages may call, in the order of the pages' contract.
std::span<const CommandRow> command_table();

// Runs the row whose name equals the call's byte for byte. Returns false, answering
// nothing, for a name that is in no row. Main thread only.
bool invoke_handler(const std::shared_ptr<const CommandContext>& context, desktop::CommandCall call);

// The framework's dispatcher over one shared context.
desktop::CommandHandler make_invoke_handler(std::shared_ptr<const CommandContext> context);

}  // namespace tovima::app
