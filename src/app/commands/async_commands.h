// The bodies of the asynchronous commands, each run in a task on the async runtime with its
// arguments decoded (invoke_handler.h): they hand whatever may block (the shell, Explorer,
// the wait for the indexer) to the blocking pool and answer when its work ends. A blocking
// job that ends abnormally is answered with the command's own "interrupted" message.
#pragma once

#include <memory>
#include <string>

#include "app/commands/command_context.h"

namespace tovima::app {

// Each answers `responder` exactly once, from the task or from the continuation of its job.
void launch_task(std::shared_ptr<const CommandContext> context, const std::string& id, bool elevated,
                 desktop::Responder responder);
void reveal_in_explorer_task(std::shared_ptr<const CommandContext> context, const std::string& id,
                             desktop::Responder responder);
void reindex_task(std::shared_ptr<const CommandContext> context, desktop::Responder responder);
void open_site_task(std::shared_ptr<const CommandContext> context, desktop::Responder responder);
void open_settings_task(std::shared_ptr<const CommandContext> context, desktop::Responder responder);

}  // namespace tovima::app
