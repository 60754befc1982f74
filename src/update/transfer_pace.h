// How long an update transfer may take, so that a slow or stalled server ends in an error
// instead of holding the update (and whoever waits for it) for as long as it likes.
//
// WinHTTP's own timeouts bound each network read alone: a server that sends one byte
// every 40 seconds keeps every read alive. A pace bounds the whole transfer instead:
//   - the release description has an overall deadline: the whole answer, connection and
//     redirects included, within `description_deadline`;
//   - the package has a minimum rate: in every stretch of `package_rate_window` (a window
//     that slides, rate_window.h), at least `package_min_rate` bytes per second on average
//     must arrive, however many windows the download spans.
// Either way the pace knows the moment at which it fails if no further byte arrives. The
// HTTP client lets each blocking step wait until then and no longer, and reports what it
// received after every step: a step is cut only once the pace has truly failed, never while
// the transfer keeps its pace.
//
// Portable and single-threaded: one pace belongs to one transfer.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "update/rate_window.h"
#include "update/update_error.h"

namespace tovima::update {

struct TransferLimits {
  // A description is at most 1 MiB and usually a few hundred bytes: a minute is room for a
  // slow connection, a proxy and a few redirects, and the longest a check may hold the
  // settings page's "check" button.
  std::chrono::milliseconds description_deadline{60'000};
  // The installer is a few megabytes. 4 KiB/s is below any working connection (dial-up
  // gives about 5 KiB/s) and still brings 4 MB in under 17 minutes; a server slower than
  // that is stalled or hostile. Judged over 30 seconds, so that a TCP retransmission or a
  // Wi-Fi roam of a few seconds does not end a healthy download.
  std::uint64_t package_min_rate = 4096;  // bytes per second
  std::chrono::milliseconds package_rate_window{30'000};
};

class TransferPace {
 public:
  static TransferPace within(std::chrono::milliseconds deadline);
  static TransferPace at_least(std::uint64_t bytes_per_second, std::chrono::milliseconds window);

  // The longest the next blocking step may wait, `elapsed` after the transfer began: until
  // the pace fails if no further byte arrives, and at least 1 ms (WinHTTP reads 0 as "no
  // limit").
  std::chrono::milliseconds wait_limit(std::chrono::milliseconds elapsed) const;

  // After a step, with the body bytes received so far: nothing while the transfer keeps
  // its pace, otherwise the error naming `url`.
  UpdateStatus check(std::chrono::milliseconds elapsed, std::uint64_t received, const std::string& url);

  // The error for a transfer that did not keep the pace.
  std::string failure(const std::string& url) const;

  bool is_deadline() const { return !rate_; }
  std::chrono::milliseconds span() const { return span_; }
  std::uint64_t bytes_per_second() const { return bytes_per_second_; }

 private:
  TransferPace(std::uint64_t bytes_per_second, std::chrono::milliseconds span, std::optional<RateWindow> rate)
      : bytes_per_second_(bytes_per_second), span_(span), rate_(std::move(rate)), fails_at_(span) {}

  std::uint64_t bytes_per_second_;  // 0: a deadline
  std::chrono::milliseconds span_;  // the deadline, or the rate's window
  std::optional<RateWindow> rate_;  // what arrived within the rate's window; none for a deadline
  // When the pace fails if no further byte arrives, from the transfer's start.
  std::chrono::milliseconds fails_at_;
};

}  // namespace tovima::update
