/*
 * Checks that unix_seconds and unix_millis turn a system_clock time into whole units since 1970,
 * with times before the epoch giving 0.
 */
#include "base/clock.h"

#include <gtest/gtest.h>

namespace tovima::base {
namespace {

TEST(Clock, CountsWholeUnitsSince1970AndZeroBefore) {
  using namespace std::chrono;
  const system_clock::time_point epoch{};
  // The 999 ms are dropped, not rounded up.
  EXPECT_EQ(unix_seconds(epoch + milliseconds(1'700'000'000'999)), 1'700'000'000u);
  EXPECT_EQ(unix_millis(epoch + milliseconds(1'700'000'000'999)), 1'700'000'000'999u);
  EXPECT_EQ(unix_seconds(epoch - seconds(1)), 0u);
  EXPECT_EQ(unix_seconds(epoch - milliseconds(1)), 0u);  // rounds down, then clamps
  EXPECT_EQ(unix_millis(epoch - hours(24 * 365)), 0u);
  EXPECT_GT(unix_seconds_now(), 1'700'000'000u);
}

}  // namespace
}  // namespace tovima::base
