/*
 * Decides whether a transfer may go on by one moment, `fails_at_`, which stays put for a deadline
 * and moves as bytes arrive for a minimum rate. A step may block for `wait_limit`, and `check`
 * then judges the elapsed time and the total received.
 */
#include "update/transfer_pace.h"

#include <algorithm>

namespace tovima::update {
namespace {

constexpr std::chrono::milliseconds shortest_wait{1};

std::string duration_text(std::chrono::milliseconds duration) {
  if (duration.count() % 1000 == 0) return std::to_string(duration.count() / 1000) + " seconds";
  return std::to_string(duration.count()) + " ms";
}

}  // namespace

TransferPace TransferPace::within(std::chrono::milliseconds deadline) {
  return TransferPace(0, deadline, std::nullopt);
}

TransferPace TransferPace::at_least(std::uint64_t bytes_per_second, std::chrono::milliseconds window) {
  const std::uint64_t rate = std::max<std::uint64_t>(bytes_per_second, 1);
  // 1,000 bytes per second over 2,000 ms need 2,000 bytes. The division rounds down, and
  // `RateWindow` raises a result of 0 to 1.
  const std::uint64_t needed = rate * static_cast<std::uint64_t>(window.count()) / 1000;
  return TransferPace(rate, window, RateWindow(window, needed));
}

std::chrono::milliseconds TransferPace::wait_limit(std::chrono::milliseconds elapsed) const {
  // Once the moment has passed the difference is zero or negative; the caller still gets a
  // positive wait of 1 ms.
  return std::max(fails_at_ - elapsed, shortest_wait);
}

UpdateStatus TransferPace::check(std::chrono::milliseconds elapsed, std::uint64_t received, const std::string& url) {
  // Bytes reported now came too late for a window that ended before now.
  if (elapsed > fails_at_) return failure(url);
  // Without new bytes `fails_at_` stays as it is, so a stall cannot postpone the failure.
  if (rate_ && received > rate_->received()) {
    rate_->record(elapsed, received);
    fails_at_ = rate_->falls_short_at();
  }
  // And now, when even with the new bytes the window that ends now holds too few.
  if (elapsed >= fails_at_) return failure(url);
  return std::nullopt;
}

std::string TransferPace::failure(const std::string& url) const {
  if (is_deadline()) return "no complete answer from " + url + " within " + duration_text(span_);
  return "the download from " + url + " was slower than " + std::to_string(bytes_per_second_) +
         " bytes per second for " + duration_text(span_);
}

}  // namespace tovima::update
