// The background update task: 30 seconds after start and then every 6 hours it asks for a
// newer release; when there is one it announces the version on standard error, waits for
// the launcher to be idle (at most 40 tests, 45 seconds apart, then one final test) and
// installs. Every cycle ends with the 6-hour sleep, whatever happened in it.
//
// The loop is written against its steps so that its schedule is tested with a fake clock;
// the application supplies the real ones (runtime timers, the updater, the idle test,
// standard error). It runs as one coroutine on the async runtime; its sleeps are timers and
// occupy no thread. It has no end of its own: the process ends it.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <asio/awaitable.hpp>

#include "update/update_error.h"

namespace tovima::update {

inline constexpr std::chrono::seconds first_check_delay{30};
inline constexpr std::chrono::seconds idle_retry_delay{45};
inline constexpr int idle_attempts = 40;
inline constexpr std::chrono::seconds cycle_delay{21600};

// What a check found: the version text of a newer release, nothing, or the error.
using CheckOutcome = base::Result<std::optional<std::string>>;

struct UpdateLoopSteps {
  std::function<asio::awaitable<void>(std::chrono::seconds)> sleep;
  std::function<asio::awaitable<CheckOutcome>()> check;     // check_for_update
  std::function<asio::awaitable<bool>()> is_idle;           // is_idle_for_update
  std::function<asio::awaitable<UpdateStatus>()> install;   // install_available_update
  std::function<void(std::string_view line)> write_line;    // one line, line break added
};

asio::awaitable<void> update_loop(UpdateLoopSteps steps);

}  // namespace tovima::update
