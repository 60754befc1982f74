// The async runtime of the commands: a few worker threads ("tovima-async") run the
// asynchronous command tasks and the update loop, and a blocking pool ("tovima-blocking")
// runs what may wait for long: the Windows shell, Explorer, the wait for the indexer, the
// update checks and downloads. A task hands such a job to the pool and is continued on a
// worker with its result, so no worker ever waits.
//
// A job that ends abnormally (it throws, or the runtime stops before it ran) still
// continues its task, with no result: each command turns that into its own message, and
// every call is answered exactly once.
//
// Threading: every member may be called from any thread. The runtime must outlive the
// tasks it runs; destroying it stops both pools, joins their threads, and continues every
// job that did not run with no result, on the destroying thread, where the continuations
// the workers had no time for run too.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include <asio/any_io_executor.hpp>

#include "base/boundary.h"

namespace tovima::app {

class CommandRuntime {
 public:
  // Sized for a launcher: a few tasks at a time, and enough blocking threads for several
  // starts, a "reindex" wait that may never end and the one update job that may run.
  explicit CommandRuntime(std::size_t workers = 4, std::size_t blocking_threads = 16);
  CommandRuntime(const CommandRuntime&) = delete;
  CommandRuntime& operator=(const CommandRuntime&) = delete;
  ~CommandRuntime();

  // Runs the task on a worker. A task that throws is ended by the workers' boundary guard
  // (one line on standard error); commands catch their own failures first to answer the call.
  void spawn(std::function<void()> task);

  // Runs `job` on the blocking pool, then `then` on a worker with its result, or with
  // nothing when the job ended abnormally.
  template <typename T>
  void run_blocking(std::function<T()> job, std::function<void(std::optional<T>)> then);

  // The workers, for tasks written as coroutines (the update loop and its timers).
  asio::any_io_executor executor() const;

 private:
  // Continues a task: on a worker while the runtime runs, else on the calling thread.
  void resume(std::function<void()> continuation) noexcept;
  void post_blocking(std::function<void()> job);

  template <typename T>
  struct Completion;

  struct Pools;
  std::unique_ptr<Pools> pools_;
};

// Holds a job's result until the job's function object goes away (after running, after
// throwing, or unrun), then resumes the task exactly once.
template <typename T>
struct CommandRuntime::Completion {
  Completion(CommandRuntime& runtime, std::function<void(std::optional<T>)> then)
      : runtime(runtime), then(std::move(then)) {}
  Completion(const Completion&) = delete;
  Completion& operator=(const Completion&) = delete;
  ~Completion() {
    runtime.resume([then = std::move(then), result = std::move(result)]() mutable { then(std::move(result)); });
  }

  CommandRuntime& runtime;
  std::function<void(std::optional<T>)> then;
  std::optional<T> result;
};

template <typename T>
void CommandRuntime::run_blocking(std::function<T()> job, std::function<void(std::optional<T>)> then) {
  auto completion = std::make_shared<Completion<T>>(*this, std::move(then));
  post_blocking([job = std::move(job), completion = std::move(completion)]() mutable {
    // A job that throws leaves no result: the task hears of an abnormal end.
    base::guard_boundary("a blocking job", [&] { completion->result.emplace(job()); });
    completion.reset();
  });
}

}  // namespace tovima::app
