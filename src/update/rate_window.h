// A minimum rate judged over a sliding window: at every moment t from `window` on, the
// bytes that arrived in (t - window, t] must be at least `needed`.
//
// The window slides rather than stepping from one fixed stretch to the next: a stall then
// ends the transfer within one window of its last byte, not up to two windows later as
// with fixed stretches judged at their ends.
//
// What the HTTP client needs from it is one moment: when the rate fails if no further byte
// arrives (`falls_short_at`). A blocking step may wait exactly until then; a step cut there
// has truly found the transfer too slow. That moment is one window after the earliest
// arrival (or the start) since which fewer than `needed` bytes have come. For example, with
// 2,000 bytes needed per 2-second window and 1,000 bytes in all by 0.5 s, 3,000 by 1.0 s
// and 5,000 by 1.5 s: since 1.0 s, 2,000 bytes have come, enough; since 1.5 s none have.
// So the window ending at 3.5 s would hold no byte, and the rate fails then unless more
// bytes come before.
//
// Memory stays small however fast the bytes come: arrivals are kept only while they can
// still matter (the latest one at or before the window's start, and those inside it), and
// arrivals within one bucket of 1/64 of the window are kept as the bucket's latest. That
// counts a byte at most one bucket later than it came, so a transfer may be judged up to a
// bucket more kindly, never more harshly.
//
// Portable and single-threaded.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

namespace tovima::update {

class RateWindow {
 public:
  // `needed` is at least 1: a window that brings no byte is always too slow.
  RateWindow(std::chrono::milliseconds window, std::uint64_t needed);

  // Records that `received` bytes in all had arrived by `at`, `at` after the transfer began
  // and no earlier than the previous record. A record that brings no new byte changes
  // nothing.
  void record(std::chrono::milliseconds at, std::uint64_t received);

  // The first moment at which fewer than `needed` bytes will have arrived within the window
  // ending there, if no byte arrives after the last record.
  std::chrono::milliseconds falls_short_at() const;

  // The bytes in all by the last record.
  std::uint64_t received() const { return arrivals_.back().received; }

  // How many arrivals are kept: at most buckets_per_window + 2.
  std::size_t kept() const { return arrivals_.size(); }

  static constexpr std::int64_t buckets_per_window = 64;

 private:
  struct Arrival {
    std::chrono::milliseconds at;
    std::uint64_t received;  // in all, by `at`
  };

  std::chrono::milliseconds window_;
  std::chrono::milliseconds bucket_;
  std::uint64_t needed_;
  std::vector<Arrival> arrivals_;  // oldest first; begins with the transfer's start
};

}  // namespace tovima::update
