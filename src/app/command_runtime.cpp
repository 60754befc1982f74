// The only translation unit that runs asio's io_context: it compiles slowly under mingw.
#include "app/command_runtime.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/boundary.h"
#include "base/named_thread.h"

namespace tovima::app {
namespace {

// One io_context run by a set of named threads until it is stopped.
class Pool {
 public:
  Pool(const std::string& name, std::size_t threads) : name_(name), work_(asio::make_work_guard(context_)) {
    for (std::size_t i = 0; i < threads; ++i) {
      if (auto thread = base::start_named_thread(name, [this] { run(); })) threads_.push_back(std::move(*thread));
    }
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  ~Pool() { stop(); }

  asio::any_io_executor executor() { return context_.get_executor(); }

  // False when the pool no longer takes work (stopped, or no thread could be started).
  bool post(std::function<void()> job) {
    if (stopped_ || threads_.empty()) return false;
    asio::post(context_, std::move(job));
    return true;
  }

  // Ends the threads after their current handlers. What never ran is destroyed with the
  // context (when the pool goes), which continues the tasks waiting for it.
  void stop() {
    if (stopped_) return;
    stopped_ = true;
    work_.reset();
    context_.stop();
    for (std::thread& thread : threads_) {
      if (thread.joinable()) thread.join();
    }
  }

 private:
  // A handler that throws is written off by the guard; the pool keeps serving the others.
  void run() {
    while (!context_.stopped()) base::guard_boundary(name_, [this] { context_.run(); });
  }

  const std::string name_;
  asio::io_context context_;
  asio::executor_work_guard<asio::io_context::executor_type> work_;
  std::vector<std::thread> threads_;
  std::atomic<bool> stopped_{false};
};

}  // namespace

struct CommandRuntime::Pools {
  Pools(std::size_t workers, std::size_t blocking) : async("tovima-async", workers), blocking_pool("tovima-blocking", blocking) {}

  // Queues a continuation for the next take.
  void queue(std::function<void()> continuation) {
    const std::lock_guard lock(continuations_mutex);
    continuations.push_back(std::move(continuation));
  }

  // Runs the oldest continuation not yet taken; false when none is left.
  bool run_one_continuation() {
    std::function<void()> next;
    {
      const std::lock_guard lock(continuations_mutex);
      if (continuations.empty()) return false;
      next = std::move(continuations.front());
      continuations.pop_front();
    }
    base::guard_boundary("a command task's continuation", next);
    return true;
  }

  // Declared first, to go last: the jobs the blocking pool drops unrun when it goes still
  // continue their tasks through this queue.
  std::mutex continuations_mutex;
  // Every continuation queued has one worker job to take it; the workers stop without
  // running what is queued, so what they leave is taken by the destroying thread.
  std::deque<std::function<void()>> continuations;  // guarded by continuations_mutex
  Pool async;
  Pool blocking_pool;
};

CommandRuntime::CommandRuntime(std::size_t workers, std::size_t blocking_threads)
    : pools_(std::make_unique<Pools>(workers, blocking_threads)) {}

CommandRuntime::~CommandRuntime() {
  pools_->blocking_pool.stop();
  pools_->async.stop();
  // The continuations the workers left; what they resume runs here too.
  while (pools_->run_one_continuation()) {
  }
}

void CommandRuntime::spawn(std::function<void()> task) { pools_->async.post(std::move(task)); }

void CommandRuntime::resume(std::function<void()> continuation) noexcept {
  // Out of memory: the call's responder answers for it.
  base::guard_boundary("a command task's continuation", [&] {
    pools_->queue(std::move(continuation));
    Pools& pools = *pools_;
    if (!pools.async.post([&pools] { pools.run_one_continuation(); })) pools.run_one_continuation();
  });
}

asio::any_io_executor CommandRuntime::executor() const { return pools_->async.executor(); }

void CommandRuntime::post_blocking(std::function<void()> job) {
  // When the pool takes no work the job is destroyed unrun, which continues its task.
  pools_->blocking_pool.post(std::move(job));
}

}  // namespace tovima::app
