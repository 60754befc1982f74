#include "update/rate_window.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tovima::update {
namespace {

using std::chrono::milliseconds;

// The example of rate_window.h: 2,000 bytes per 2-second window.
TEST(RateWindow, FallsShortOneWindowAfterTheArrivalSinceWhichTooFewCame) {
  RateWindow window(milliseconds(2'000), 2'000);
  EXPECT_EQ(window.falls_short_at(), milliseconds(2'000));
  window.record(milliseconds(500), 1'000);
  EXPECT_EQ(window.falls_short_at(), milliseconds(2'000));  // since the start only 1,000
  window.record(milliseconds(1'000), 3'000);
  // Since 0.5 s 2,000 came, enough; since 1.0 s none.
  EXPECT_EQ(window.falls_short_at(), milliseconds(3'000));
  window.record(milliseconds(1'500), 5'000);
  EXPECT_EQ(window.falls_short_at(), milliseconds(3'500));  // since 1.0 s 2,000, since 1.5 s none
  // A record without new bytes changes nothing.
  window.record(milliseconds(1'900), 5'000);
  EXPECT_EQ(window.falls_short_at(), milliseconds(3'500));
}

// However fast and long the transfer, only a window's worth of buckets is kept, and a byte
// is counted at most one bucket later than it came, never earlier: so the transfer is
// judged at most a bucket more kindly, never more harshly.
TEST(RateWindow, KeepsABoundedHistoryAndJudgesAtMostOneBucketMoreKindly) {
  const milliseconds span(30'000);
  const milliseconds bucket(469);  // 30,000 ms / 64, rounded up
  RateWindow window(span, 122'880);
  std::size_t most_kept = 0;
  std::uint64_t received = 0;
  // 1 MB/s in 1 ms pieces for ten windows.
  for (std::int64_t at = 1; at <= 300'000; ++at) {
    received += 1'000;
    window.record(milliseconds(at), received);
    most_kept = std::max(most_kept, window.kept());
    // Counted exactly, the last 122 pieces (122,000 bytes) are too few, the last 123 enough:
    // with no further byte, the window ending 122 ms short of one window from now is the
    // first to hold too few.
    const milliseconds exact = milliseconds(at) - milliseconds(122) + span;
    ASSERT_GE(window.falls_short_at(), exact) << at;
    ASSERT_LT(window.falls_short_at(), exact + bucket) << at;
  }
  EXPECT_LE(most_kept, static_cast<std::size_t>(RateWindow::buckets_per_window + 2));
}

}  // namespace
}  // namespace tovima::update
