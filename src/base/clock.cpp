/*
 * Converts time points to unsigned counts through one template, so both units share the same
 * rounding and clamping.
 */
#include "base/clock.h"

namespace tovima::base {

namespace {
template <typename Unit>
std::uint64_t since_epoch(std::chrono::system_clock::time_point when) {
  // 1.9 s gives 1; half a second before the epoch gives -1, returned as 0.
  const auto count = std::chrono::floor<Unit>(when.time_since_epoch()).count();
  return count < 0 ? 0 : static_cast<std::uint64_t>(count);
}
}  // namespace

std::uint64_t unix_seconds(std::chrono::system_clock::time_point when) {
  return since_epoch<std::chrono::seconds>(when);
}

std::uint64_t unix_millis(std::chrono::system_clock::time_point when) {
  return since_epoch<std::chrono::milliseconds>(when);
}

}  // namespace tovima::base
