// Wall-clock readings as the program stores them: whole seconds or milliseconds since
// 1970-01-01 UTC, rounded down, and 0 when the clock reads earlier than that.
#pragma once

#include <chrono>
#include <cstdint>

namespace tovima::base {

std::uint64_t unix_seconds(std::chrono::system_clock::time_point when);
std::uint64_t unix_millis(std::chrono::system_clock::time_point when);

inline std::uint64_t unix_seconds_now() { return unix_seconds(std::chrono::system_clock::now()); }
inline std::uint64_t now_ms() { return unix_millis(std::chrono::system_clock::now()); }

}  // namespace tovima::base
