// The background update task: update_loop (src/update) wired to the application, started
// once by the setup hook on the async runtime.
#pragma once

#include <memory>

#include <asio/any_io_executor.hpp>

#include "app/updates.h"

namespace tovima::app {

// The loop's steps for the application: runtime timers, check_for_update,
// is_idle_for_update, install_available_update and standard error.
update::UpdateLoopSteps update_loop_steps(std::shared_ptr<const UpdateContext> context);

// Starts update_loop as a task on `runtime` and returns at once; nobody waits for it.
void spawn_update_check(const asio::any_io_executor& runtime, std::shared_ptr<const UpdateContext> context);

}  // namespace tovima::app
