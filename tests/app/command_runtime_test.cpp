// The command runtime as it stops: every task waiting for a blocking job is continued, even
// when the job ended just as the workers stopped.
#include "app/command_runtime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

// A job the blocking pool never ran is continued as the runtime stops, and its task may
// still ask for more: another blocking job, which is refused and continued at once with
// nothing, and a task, which is dropped. Each continuation runs exactly once, and nothing
// is handed to a pool that is going (which the sanitizers' builds would see).
TEST(CommandRuntime, ATaskContinuedAsTheRuntimeStopsMayStillAskForWork) {
  auto runtime = std::make_unique<CommandRuntime>(/*workers=*/1, /*blocking_threads=*/1);
  CommandRuntime& stopping = *runtime;

  // The only blocking thread is held by a first job until the runtime is stopping.
  std::promise<void> holding;
  std::promise<void> release_holder;
  std::shared_future<void> released = release_holder.get_future().share();
  std::vector<std::string> continued;  // guarded by continued_mutex
  std::mutex continued_mutex;
  const auto record = [&](std::string what) {
    const std::lock_guard lock(continued_mutex);
    continued.push_back(std::move(what));
  };
  runtime->run_blocking<int>(
      [&holding, released] {
        holding.set_value();
        released.wait();
        return 1;
      },
      [&](std::optional<int> value) { record("held " + std::to_string(value.value_or(0))); });
  holding.get_future().wait();

  // Queued behind it: never runs.
  bool spawned_task_ran = false;
  runtime->run_blocking<int>([] { return 2; }, [&](std::optional<int> value) {
    record("queued " + std::to_string(value.value_or(0)));
    stopping.run_blocking<int>([] { return 3; }, [&](std::optional<int> next) {
      record("asked later " + std::to_string(next.value_or(0)));
    });
    stopping.spawn([&spawned_task_ran] { spawned_task_ran = true; });
  });

  std::thread stopper([&runtime] { runtime.reset(); });
  // The destruction waits for the held job; once it has begun, a job asked for is refused
  // and continued at once with nothing.
  std::atomic<bool> refusing{false};
  for (int i = 0; i < 2000 && !refusing; ++i) {
    stopping.run_blocking<int>([] { return 0; }, [&refusing](std::optional<int> value) {
      if (!value) refusing = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(refusing) << "the runtime did not begin to stop";
  release_holder.set_value();
  stopper.join();

  // Natively the job queued behind never runs: the stopped pool leaves it, and it is
  // continued with nothing as the runtime goes. asio's io_context on Windows still runs
  // what was queued before it was stopped, so there it may have run first.
#ifdef _WIN32
  EXPECT_THAT(continued, testing::UnorderedElementsAre("held 1", testing::AnyOf("queued 0", "queued 2"),
                                                       "asked later 0"));
#else
  EXPECT_THAT(continued, testing::UnorderedElementsAre("held 1", "queued 0", "asked later 0"));
  EXPECT_FALSE(spawned_task_ran);
#endif
}

}  // namespace
}  // namespace tovima::app
