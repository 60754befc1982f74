// The command runtime as it stops: every task waiting for a blocking job is continued, even
// when the job ended just as the workers stopped.
#include "app/command_runtime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>

namespace tovima::app {
namespace {

TEST(CommandRuntime, AContinuationQueuedBehindABusyWorkerRunsWhenTheRuntimeStops) {
  auto runtime = std::make_unique<CommandRuntime>(/*workers=*/1, /*blocking_threads=*/1);

  // The only worker is busy until the test lets it go.
  std::promise<void> worker_busy;
  std::promise<void> release_worker;
  std::shared_future<void> released = release_worker.get_future().share();
  runtime->spawn([&worker_busy, released] {
    worker_busy.set_value();
    released.wait();
  });
  worker_busy.get_future().wait();

  // A job that has started always ends before the runtime's destruction goes on, so its
  // continuation is queued for the busy worker before the workers stop.
  std::promise<void> job_started;
  int continued = 0;
  std::optional<int> result;
  runtime->run_blocking<int>(
      [&job_started] {
        job_started.set_value();
        return 7;
      },
      [&](std::optional<int> value) {
        ++continued;
        result = value;
      });
  job_started.get_future().wait();

  std::thread stopper([&runtime] { runtime.reset(); });
  // Time for the destruction to stop the workers while the one worker is still busy; too
  // little would only let the worker run the continuation itself.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  release_worker.set_value();
  stopper.join();

  EXPECT_EQ(continued, 1);
  EXPECT_EQ(result, 7);
}

}  // namespace
}  // namespace tovima::app
