// The program's update work, one job at a time, on the blocking pool of the async runtime.
//
// A check or an installation waits on the network for as long as the update server lets
// it (within the updater's deadline and minimum rate), so it never runs on one of the
// runtime's few workers: a stalled server would leave "launch" and the other commands no
// worker to run on. It runs on the blocking pool instead, and at most one check or
// installation runs at a time, so a stalled server holds one blocking thread however often
// the user clicks.
//
// A request that finds a job of its own kind running or waiting joins it and is answered
// with that job's outcome: a second "check_update" while a check runs answers the running
// check's result, rather than asking the server again behind it. A request of another kind
// waits its turn. An installation still makes its own fresh check when its turn comes.
//
// Threading: every member may be called from any thread; each `done` runs exactly once,
// on a runtime worker (or on the destroying thread when the runtime stops first), with the
// outcome, or with nothing when the job ended abnormally. The runtime must outlive the
// jobs; a job keeps this object alive until it ends.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

#include "app/command_runtime.h"
#include "app/updates/updates.h"

namespace tovima::app {

class UpdateJobs : public std::enable_shared_from_this<UpdateJobs> {
 public:
  static std::shared_ptr<UpdateJobs> create(CommandRuntime& runtime, std::shared_ptr<const UpdateContext> context);
  UpdateJobs(const UpdateJobs&) = delete;
  UpdateJobs& operator=(const UpdateJobs&) = delete;

  // check_for_update.
  void check(std::function<void(std::optional<update::CheckOutcome>)> done);
  // install_available_update.
  void install(std::function<void(std::optional<update::UpdateStatus>)> done);
  // Removes what earlier downloads left behind (update_platform.h); in turn, like the
  // others, so that no download of ours runs meanwhile.
  void remove_leftovers();

  const UpdateContext& context() const { return *context_; }

 private:
  enum class Kind { RemoveLeftovers, Check, Install };
  using Outcome = std::variant<std::monostate, update::CheckOutcome, update::UpdateStatus>;
  using Waiter = std::function<void(const std::optional<Outcome>&)>;
  struct Job {
    Kind kind;
    std::vector<Waiter> waiters;
  };

  UpdateJobs(CommandRuntime& runtime, std::shared_ptr<const UpdateContext> context);

  void enqueue(Kind kind, Waiter waiter);
  void run_first();
  void finish(std::optional<Outcome> outcome);
  Outcome work(Kind kind) const;

  CommandRuntime& runtime_;
  std::shared_ptr<const UpdateContext> context_;
  std::mutex mutex_;
  std::deque<Job> jobs_;  // guarded by mutex_; the first one runs while running_
  bool running_ = false;  // guarded by mutex_
};

}  // namespace tovima::app
