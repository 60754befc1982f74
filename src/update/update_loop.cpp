#include "update/update_loop.h"

#include <asio/use_awaitable.hpp>

namespace tovima::update {

asio::awaitable<void> update_loop(UpdateLoopSteps steps) {
  co_await steps.sleep(first_check_delay);
  while (true) {
    const CheckOutcome outcome = co_await steps.check();
    if (!outcome) {
      steps.write_line("tovima: checagem de atualizacao falhou: " + outcome.error());
    } else if (const std::optional<std::string>& version = outcome.value()) {
      steps.write_line("tovima: versao " + *version + " disponivel");
      // The 40th failed test is still followed by its sleep, so the final test comes
      // 1,800 seconds after the first when the launcher never becomes idle.
      for (int attempt = 0; attempt < idle_attempts; ++attempt) {
        if (co_await steps.is_idle()) break;
        co_await steps.sleep(idle_retry_delay);
      }
      if (co_await steps.is_idle()) {
        if (const UpdateStatus error = co_await steps.install()) {
          steps.write_line("tovima: atualizacao falhou: " + *error);
        }
      }
    }
    co_await steps.sleep(cycle_delay);
  }
}

}  // namespace tovima::update
