#include "app/updates/update_task.h"

#include <asio/async_result.hpp>
#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/dispatch.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include <utility>

#include "base/trace.h"

namespace tovima::app {
namespace {

// Starts work that answers through the callback it is given, once, on a runtime worker.
template <typename T>
using Start = std::function<void(std::function<void(std::optional<T>)>)>;

// Awaits the answer of such work; the waiting task holds no thread meanwhile.
template <typename T>
asio::awaitable<std::optional<T>> answer_of(Start<T> start) {
  return asio::async_initiate<const asio::use_awaitable_t<>, void(std::optional<T>)>(
      [start = std::move(start)](auto handler) {
        auto shared = std::make_shared<decltype(handler)>(std::move(handler));
        start([shared](std::optional<T> answer) {
          const auto executor = asio::get_associated_executor(*shared);
          asio::dispatch(executor, [shared, answer = std::move(answer)]() mutable { std::move (*shared)(std::move(answer)); });
        });
      },
      asio::use_awaitable);
}

}  // namespace

update::UpdateLoopSteps update_loop_steps(CommandRuntime& runtime, std::shared_ptr<UpdateJobs> jobs) {
  update::UpdateLoopSteps steps;
  steps.sleep = [](std::chrono::seconds duration) -> asio::awaitable<void> {
    asio::steady_timer timer(co_await asio::this_coro::executor, duration);
    co_await timer.async_wait(asio::use_awaitable);
  };
  // Each step names the callable it hands to answer_of rather than passing a temporary
  // lambda: GCC 12 destroys such a temporary of a co_await expression twice, which here
  // would release `jobs` once too often.
  steps.check = [jobs]() -> asio::awaitable<update::CheckOutcome> {
    Start<update::CheckOutcome> start = [jobs](auto done) { jobs->check(std::move(done)); };
    std::optional<update::CheckOutcome> outcome = co_await answer_of<update::CheckOutcome>(std::move(start));
    co_return or_interrupted(std::move(outcome));
  };
  steps.is_idle = [&runtime, jobs]() -> asio::awaitable<bool> {
    Start<bool> start = [&runtime, jobs](auto done) {
      runtime.run_blocking<bool>([jobs] { return is_idle_for_update(jobs->context()); }, std::move(done));
    };
    const std::optional<bool> idle = co_await answer_of<bool>(std::move(start));
    // No answer at all is taken as idle, like a window that does not answer.
    co_return idle.value_or(true);
  };
  steps.install = [jobs]() -> asio::awaitable<update::UpdateStatus> {
    Start<update::UpdateStatus> start = [jobs](auto done) { jobs->install(std::move(done)); };
    std::optional<update::UpdateStatus> outcome = co_await answer_of<update::UpdateStatus>(std::move(start));
    co_return or_interrupted(std::move(outcome));
  };
  steps.write_line = base::write_error_line;
  return steps;
}

void spawn_update_check(CommandRuntime& runtime, std::shared_ptr<UpdateJobs> jobs) {
  jobs->remove_leftovers();
  // The loop never ends by itself; an exception (none is expected: every step answers
  // with values) would end only this task.
  asio::co_spawn(runtime.executor(), update::update_loop(update_loop_steps(runtime, std::move(jobs))), asio::detached);
}

}  // namespace tovima::app
