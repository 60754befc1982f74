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

TransferPace TransferPace::within(std::chrono::milliseconds deadline) { return TransferPace(0, deadline); }

TransferPace TransferPace::at_least(std::uint64_t bytes_per_second, std::chrono::milliseconds window) {
  return TransferPace(std::max<std::uint64_t>(bytes_per_second, 1), window);
}

std::chrono::milliseconds TransferPace::wait_limit(std::chrono::milliseconds elapsed) const {
  const std::chrono::milliseconds end = is_deadline() ? span_ : window_start_ + span_;
  return std::max(end - elapsed, shortest_wait);
}

UpdateStatus TransferPace::check(std::chrono::milliseconds elapsed, std::uint64_t received, const std::string& url) {
  if (is_deadline()) {
    if (elapsed >= span_) return failure(url);
    return std::nullopt;
  }
  const std::chrono::milliseconds stretch = elapsed - window_start_;
  if (stretch < span_) return std::nullopt;
  // The average over the whole stretch: a check that comes late still judges it fairly.
  const std::uint64_t needed = bytes_per_second_ * static_cast<std::uint64_t>(stretch.count()) / 1000;
  const std::uint64_t during = received > received_at_window_start_ ? received - received_at_window_start_ : 0;
  if (during < needed) return failure(url);
  window_start_ = elapsed;
  received_at_window_start_ = received;
  return std::nullopt;
}

std::string TransferPace::failure(const std::string& url) const {
  if (is_deadline()) return "no complete answer from " + url + " within " + duration_text(span_);
  return "the download from " + url + " was slower than " + std::to_string(bytes_per_second_) +
         " bytes per second for " + duration_text(span_);
}

}  // namespace tovima::update
