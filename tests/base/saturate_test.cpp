/*
 * Checks that a conversion between number types stops at the target's nearest limit instead of
 * wrapping or overflowing. Two table-driven tests hold a name, an input and the expected 32-bit
 * result in each row, while the shorter tests cover unsigned and 64-bit targets. Inputs sit at,
 * just past and far beyond the limits, because a bound that is off by one shows only there.
 */
#include "base/saturate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

namespace tovima::base {
namespace {

constexpr std::int32_t i32_max = 2'147'483'647;
// Written as a subtraction because 2'147'483'648 does not fit a 32-bit int, so the negated literal
// would have a wider type.
constexpr std::int32_t i32_min = -2'147'483'647 - 1;
constexpr std::uint32_t u32_max = 4'294'967'295u;

struct WideCase {
  const char* name;
  std::int64_t value;
  std::int32_t expected;
};

TEST(SaturateCast, WideIntegersHoldAtTheLimits) {
  const WideCase cases[] = {
      {"zero", 0, 0},
      {"inside", -123'456, -123'456},
      {"the upper limit itself", 2'147'483'647, i32_max},
      {"one past the upper limit", 2'147'483'648, i32_max},
      {"the lower limit itself", -2'147'483'648, i32_min},
      {"one past the lower limit", -2'147'483'649, i32_min},
      {"far above", std::numeric_limits<std::int64_t>::max(), i32_max},
      {"far below", std::numeric_limits<std::int64_t>::min(), i32_min},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(saturate_cast<std::int32_t>(row.value), row.expected);
  }
}

TEST(SaturateCast, UnsignedSourcesAndTargets) {
  EXPECT_EQ(saturate_cast<std::int32_t>(std::uint64_t{3'000'000'000}), i32_max);
  EXPECT_EQ(saturate_cast<std::int32_t>(std::uint32_t{7}), 7);
  // Wrapping would turn -1 into 4'294'967'295; a negative source has to stop at 0.
  EXPECT_EQ(saturate_cast<std::uint32_t>(std::int64_t{-1}), 0u);
  EXPECT_EQ(saturate_cast<std::uint32_t>(std::int64_t{5'000'000'000}), u32_max);
}

struct DoubleCase {
  const char* name;
  double value;
  std::int32_t expected;
};

TEST(SaturateCast, DoublesTruncateTowardZeroAndNanGivesZero) {
  // 2'147'483'646.5 is exact in a double, so it must lose its fraction and not jump to the limit.
  // Not-a-number compares false with both limits, so it needs a result of its own, here 0.
  const DoubleCase cases[] = {
      {"a fraction is cut off", 959.9, 959},
      {"toward zero below zero", -12.9, -12},
      {"a small negative fraction is zero", -0.7, 0},
      {"the upper limit itself", 2'147'483'647.0, i32_max},
      {"just below the upper limit", 2'147'483'646.5, 2'147'483'646},
      {"above the upper limit", 1e12, i32_max},
      {"the lower limit itself", -2'147'483'648.0, i32_min},
      {"below the lower limit", -1e12, i32_min},
      {"infinity", std::numeric_limits<double>::infinity(), i32_max},
      {"minus infinity", -std::numeric_limits<double>::infinity(), i32_min},
      {"not a number", std::nan(""), 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(saturate_cast<std::int32_t>(row.value), row.expected);
  }
}

TEST(SaturateCast, DoublesIntoUnsigned) {
  EXPECT_EQ(saturate_cast<std::uint32_t>(-3.5), 0u);
  EXPECT_EQ(saturate_cast<std::uint32_t>(4'294'967'295.0), u32_max);
  EXPECT_EQ(saturate_cast<std::uint32_t>(1e20), u32_max);
  EXPECT_EQ(saturate_cast<std::uint32_t>(std::nan("")), 0u);
  EXPECT_EQ(saturate_cast<std::uint32_t>(791.99), 791u);
}

TEST(SaturateCast, SixtyFourBitTargetsFromDoubles) {
  // 2^63 is the first double past the largest 64-bit value.
  EXPECT_EQ(saturate_cast<std::int64_t>(9'223'372'036'854'775'808.0), std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(saturate_cast<std::int64_t>(-9'223'372'036'854'775'808.0), std::numeric_limits<std::int64_t>::min());
  // 2^62 is in range and exact as a double, so it passes unchanged.
  EXPECT_EQ(saturate_cast<std::int64_t>(4'611'686'018'427'387'904.0), std::int64_t{4'611'686'018'427'387'904});
}

}  // namespace
}  // namespace tovima::base
