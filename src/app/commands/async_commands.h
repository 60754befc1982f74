// The asynchronous commands: each runs as a task on the async runtime, decodes its own
// arguments first, hands whatever may block (the shell, Explorer, the wait for the indexer)
// to the blocking pool, and answers when its work ends. A blocking job that ends
// abnormally is answered with the command's own "interrupted" message.
#pragma once

#include <memory>

#include "app/commands/command_args.h"
#include "app/commands/commands.h"

namespace tovima::app {

// Each answers `responder` exactly once, from the task or from the continuation of its job.
void launch_task(std::shared_ptr<const CommandContext> context, const CommandArgs& args, desktop::Responder responder);
void reveal_in_explorer_task(std::shared_ptr<const CommandContext> context, const CommandArgs& args,
                             desktop::Responder responder);
void reindex_task(std::shared_ptr<const CommandContext> context, desktop::Responder responder);
void open_site_task(std::shared_ptr<const CommandContext> context, desktop::Responder responder);
void open_settings_task(std::shared_ptr<const CommandContext> context, desktop::Responder responder);

}  // namespace tovima::app
