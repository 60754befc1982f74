#include "app/update_task.h"

#include <asio/co_spawn.hpp>
#include <asio/detached.hpp>
#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include <cstdio>

namespace tovima::app {

update::UpdateLoopSteps update_loop_steps(std::shared_ptr<const UpdateContext> context) {
  update::UpdateLoopSteps steps;
  steps.sleep = [](std::chrono::seconds duration) -> asio::awaitable<void> {
    asio::steady_timer timer(co_await asio::this_coro::executor, duration);
    co_await timer.async_wait(asio::use_awaitable);
  };
  steps.check = [context]() -> asio::awaitable<update::CheckOutcome> { co_return check_for_update(*context); };
  steps.is_idle = [context]() -> asio::awaitable<bool> { co_return is_idle_for_update(*context); };
  steps.install = [context]() -> asio::awaitable<update::UpdateStatus> {
    co_return install_available_update(*context);
  };
  steps.write_line = [](std::string_view line) {
    // Written always, whatever the trace switch says; one write per line so that lines of
    // different threads do not interleave.
    std::string text(line);
    text += '\n';
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
  };
  return steps;
}

void spawn_update_check(const asio::any_io_executor& runtime, std::shared_ptr<const UpdateContext> context) {
  // The loop never ends by itself; an exception (none is expected: every step answers
  // with values) would end only this task.
  asio::co_spawn(runtime, update::update_loop(update_loop_steps(std::move(context))), asio::detached);
}

}  // namespace tovima::app
