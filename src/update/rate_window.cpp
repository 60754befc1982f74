#include "update/rate_window.h"

#include <algorithm>

namespace tovima::update {

RateWindow::RateWindow(std::chrono::milliseconds window, std::uint64_t needed)
    : window_(window),
      // Rounded up, so that a window spans at most buckets_per_window + 1 of them.
      bucket_(std::max((window + std::chrono::milliseconds(buckets_per_window - 1)) / buckets_per_window,
                       std::chrono::milliseconds(1))),
      needed_(std::max<std::uint64_t>(needed, 1)),
      arrivals_{{std::chrono::milliseconds(0), 0}} {}

void RateWindow::record(std::chrono::milliseconds at, std::uint64_t received) {
  if (received <= arrivals_.back().received) return;
  // The start stays as the first arrival until the window has passed it.
  const bool same_bucket = arrivals_.size() > 1 && arrivals_.back().at / bucket_ == at / bucket_;
  if (same_bucket) {
    arrivals_.back() = {at, received};
  } else {
    arrivals_.push_back({at, received});
  }
  // Of the arrivals at or before the window's start only the latest still counts: it is
  // what had arrived before every window from now on.
  const auto first_inside = std::find_if(arrivals_.begin(), arrivals_.end(),
                                         [&](const Arrival& arrival) { return arrival.at > at - window_; });
  if (first_inside != arrivals_.begin()) arrivals_.erase(arrivals_.begin(), std::prev(first_inside));
}

std::chrono::milliseconds RateWindow::falls_short_at() const {
  const std::uint64_t received = arrivals_.back().received;
  // The earliest arrival since which fewer than `needed_` bytes have come.
  const auto since = std::find_if(arrivals_.begin(), arrivals_.end(),
                                  [&](const Arrival& arrival) { return received - arrival.received < needed_; });
  return since->at + window_;
}

}  // namespace tovima::update
