// The only translation unit that runs asio's io_context: it compiles slowly under mingw.
#include "app/command_runtime.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include <deque>
#include <mutex>
#include <optional>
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
  Pool(const std::string& name, std::size_t threads)
      : name_(name), context_(std::in_place), work_(asio::make_work_guard(*context_)) {
    for (std::size_t i = 0; i < threads; ++i) {
      if (auto thread = base::start_named_thread(name, [this] { run(); })) threads_.push_back(std::move(*thread));
    }
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  ~Pool() {
    stop();
    drop_unrun();
  }

  // Until drop_unrun().
  asio::any_io_executor executor() { return context_->get_executor(); }

  // False when the pool no longer takes work (stopped, or no thread could be started);
  // the job is then destroyed unrun by the caller. Never touches a context that goes.
  bool post(std::function<void()> job) {
    const std::lock_guard lock(mutex_);
    if (stopped_ || threads_.empty()) return false;
    asio::post(*context_, std::move(job));
    return true;
  }

  // Refuses work from now on and ends the threads after their current handlers: once a
  // post has been refused, no job queued before it starts either.
  void stop() {
    {
      const std::lock_guard lock(mutex_);
      if (stopped_) return;
      stopped_ = true;
      work_.reset();
      context_->stop();
    }
    for (std::thread& thread : threads_) {
      if (thread.joinable()) thread.join();
    }
  }

  // After stop(): destroys the handlers that never ran, on the calling thread, which
  // continues the tasks waiting for them. The pool object stays, refusing work, for
  // whatever those tasks ask of it next.
  void drop_unrun() {
    work_.reset();
    context_.reset();
  }

 private:
  // A handler that throws is written off by the guard; the pool keeps serving the others.
  void run() {
    while (!context_->stopped()) base::guard_boundary(name_, [this] { context_->run(); });
  }

  const std::string name_;
  std::optional<asio::io_context> context_;
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;      // guards stopped_, so that no post lands in a stopping context
  bool stopped_ = false;  // guarded by mutex_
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

  // Declared first, to go last: the jobs a pool drops unrun when it goes still continue
  // their tasks through this queue.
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
  Pools& pools = *pools_;
  // In this order, so that no post ever reaches a pool that is going. First neither pool
  // takes work any more and their threads end: the blocking ones first, so that a job that
  // ends now still hands its continuation to the workers.
  pools.blocking_pool.stop();
  pools.async.stop();
  // Then the blocking jobs that never ran go, while both pools are there to refuse what
  // their tasks ask next: each continues its task here (a continuation that the workers
  // no longer take runs on the thread that resumes it).
  pools.blocking_pool.drop_unrun();
  // The continuations the workers left; what they resume runs here too. The workers'
  // context still takes (and keeps, unrun) what is dispatched to it.
  while (pools.run_one_continuation()) {
  }
  // Last, the workers' tasks that never ran.
  pools.async.drop_unrun();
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
