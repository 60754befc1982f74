// The background update task: update_loop (src/update) wired to the application, started
// once by the setup hook on the async runtime.
#pragma once

#include <memory>

#include "app/command_runtime.h"
#include "app/updates/update_jobs.h"

namespace tovima::app {

// The loop's steps for the application: runtime timers, check_for_update and
// install_available_update as update jobs, is_idle_for_update on the blocking pool, and
// standard error. The loop's task waits for each without holding a worker.
update::UpdateLoopSteps update_loop_steps(CommandRuntime& runtime, std::shared_ptr<UpdateJobs> jobs);

// Queues the removal of what earlier downloads left behind, then starts update_loop as a
// task on `runtime` and returns at once; nobody waits for it.
void spawn_update_check(CommandRuntime& runtime, std::shared_ptr<UpdateJobs> jobs);

}  // namespace tovima::app
