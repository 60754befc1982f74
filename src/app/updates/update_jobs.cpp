/*
 * Keeps a queue of jobs, one per kind, and runs the front one on the blocking pool. The public
 * calls wrap their callbacks as waiters for enqueue, which starts the chain if it was idle; finish
 * removes the ended job, starts the next and then answers the waiters. The queue and the running
 * flag change only under the mutex, which is released before the runtime or a waiter is called.
 */
#include "app/updates/update_jobs.h"

#include <algorithm>
#include <utility>

#include "base/boundary.h"

namespace tovima::app {

std::shared_ptr<UpdateJobs> UpdateJobs::create(CommandRuntime& runtime, std::shared_ptr<const UpdateContext> context) {
  // std::make_shared cannot reach the private constructor; run_first needs shared ownership for
  // shared_from_this.
  return std::shared_ptr<UpdateJobs>(new UpdateJobs(runtime, std::move(context)));
}

UpdateJobs::UpdateJobs(CommandRuntime& runtime, std::shared_ptr<const UpdateContext> context)
    : runtime_(runtime), context_(std::move(context)) {}

void UpdateJobs::check(std::function<void(std::optional<update::CheckOutcome>)> done) {
  enqueue(Kind::Check, [done = std::move(done)](const std::optional<Outcome>& outcome) {
    if (!outcome) return done(std::nullopt);
    // std::get throws on another alternative, so work must store a CheckOutcome for Kind::Check.
    done(std::get<update::CheckOutcome>(*outcome));
  });
}

void UpdateJobs::install(std::function<void(std::optional<update::UpdateStatus>)> done) {
  enqueue(Kind::Install, [done = std::move(done)](const std::optional<Outcome>& outcome) {
    if (!outcome) return done(std::nullopt);
    done(std::get<update::UpdateStatus>(*outcome));
  });
}

void UpdateJobs::remove_leftovers() {
  enqueue(Kind::RemoveLeftovers, [](const std::optional<Outcome>&) {});
}

void UpdateJobs::enqueue(Kind kind, Waiter waiter) {
  bool start = false;
  {
    const std::lock_guard lock(mutex_);
    // The running job stays at the front until finish, so this search finds it as well as the
    // waiting ones.
    const auto same = std::find_if(jobs_.begin(), jobs_.end(), [kind](const Job& job) { return job.kind == kind; });
    if (same != jobs_.end()) {
      same->waiters.push_back(std::move(waiter));
    } else {
      jobs_.push_back(Job{kind, {}});
      jobs_.back().waiters.push_back(std::move(waiter));
    }
    // Only the caller that turns running_ from false to true starts the chain; later ones leave
    // their job to finish.
    start = !std::exchange(running_, true);
  }
  // Called after the lock is released, since run_first locks the same non-recursive mutex.
  if (start) run_first();
}

void UpdateJobs::run_first() {
  Kind kind;
  {
    const std::lock_guard lock(mutex_);
    // The queue cannot be empty here: both callers have seen a job in it, and only finish removes
    // one.
    kind = jobs_.front().kind;
  }
  auto self = shared_from_this();
  runtime_.run_blocking<Outcome>([self, kind] { return self->work(kind); },
                                 [self](std::optional<Outcome> outcome) { self->finish(std::move(outcome)); });
}

void UpdateJobs::finish(std::optional<Outcome> outcome) {
  Job done;
  bool more = false;
  {
    const std::lock_guard lock(mutex_);
    done = std::move(jobs_.front());
    jobs_.pop_front();
    more = !jobs_.empty();
    // Staying true while jobs remain keeps a concurrent enqueue from starting a second chain.
    running_ = more;
  }
  if (more) run_first();
  // One failing answer must not keep the others from theirs.
  for (const Waiter& waiter : done.waiters) {
    base::guard_boundary("an update job's waiter", [&] { waiter(outcome); });
  }
}

UpdateJobs::Outcome UpdateJobs::work(Kind kind) const {
  switch (kind) {
    case Kind::Check:
      return Outcome(std::in_place_type<update::CheckOutcome>, check_for_update(*context_));
    case Kind::Install:
      return Outcome(std::in_place_type<update::UpdateStatus>, install_available_update(*context_));
    case Kind::RemoveLeftovers:
      context_->platform.remove_leftover_downloads();
      break;
  }
  return std::monostate{};
}

}  // namespace tovima::app
