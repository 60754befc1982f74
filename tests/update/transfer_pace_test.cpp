#include "update/transfer_pace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovima::update {
namespace {

using std::chrono::milliseconds;

constexpr const char* k_url = "https://updates.example/latest.json";

TEST(TransferPace, ADeadlineBoundsEveryWaitAndEndsTheTransferAtIt) {
  TransferPace pace = TransferPace::within(milliseconds(60'000));
  EXPECT_EQ(pace.wait_limit(milliseconds(0)), milliseconds(60'000));
  EXPECT_EQ(pace.wait_limit(milliseconds(59'000)), milliseconds(1'000));
  // Never 0, which WinHTTP reads as "no limit".
  EXPECT_EQ(pace.wait_limit(milliseconds(60'000)), milliseconds(1));
  EXPECT_EQ(pace.wait_limit(milliseconds(90'000)), milliseconds(1));

  // Bytes arriving do not extend it.
  EXPECT_EQ(pace.check(milliseconds(59'999), 1'000'000, k_url), std::nullopt);
  const UpdateStatus late = pace.check(milliseconds(60'000), 2'000'000, k_url);
  ASSERT_TRUE(late);
  EXPECT_EQ(*late, "no complete answer from https://updates.example/latest.json within 60 seconds");
  EXPECT_EQ(TransferPace::within(milliseconds(2'500)).failure(k_url),
            "no complete answer from https://updates.example/latest.json within 2500 ms");
}

// A rate of 4096 bytes per second judged over 30-second windows: 122,880 bytes per window.
TEST(TransferPace, ARateIsJudgedOverEachWindow) {
  struct Check {
    std::int64_t at_ms;
    std::uint64_t received;
    bool fails;
    std::int64_t next_wait_ms;  // wait_limit right after, when the check passed
  };
  struct Case {
    const char* name;
    std::vector<Check> checks;
  };
  const Case cases[] = {
      {"within the first window nothing is judged", {{0, 0, false, 30'000}, {29'999, 0, false, 1}}},
      {"exactly the floor passes and opens the next window",
       {{30'000, 122'880, false, 30'000}, {45'000, 122'880, false, 15'000}}},
      {"one byte short at the window's end fails", {{30'000, 122'879, true, 0}}},
      {"a late check judges the whole stretch", {{40'000, 163'840, false, 30'000}, {40'000, 163'840, false, 30'000}}},
      {"a late check below the stretch's average fails", {{40'000, 163'839, true, 0}}},
      {"a fast start does not pay for a stalled second window",
       {{30'000, 10'000'000, false, 30'000}, {60'000, 10'000'001, true, 0}}},
      {"a trickle of one byte a second fails at the first window", {{10'000, 10, false, 20'000}, {30'000, 30, true, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TransferPace pace = TransferPace::at_least(4096, milliseconds(30'000));
    for (const Check& check : c.checks) {
      SCOPED_TRACE(check.at_ms);
      const UpdateStatus status = pace.check(milliseconds(check.at_ms), check.received, k_url);
      EXPECT_EQ(status.has_value(), check.fails);
      if (!status) {
        EXPECT_EQ(pace.wait_limit(milliseconds(check.at_ms)), milliseconds(check.next_wait_ms));
      }
    }
  }
  EXPECT_EQ(TransferPace::at_least(4096, milliseconds(30'000)).failure(k_url),
            "the download from https://updates.example/latest.json was slower than 4096 bytes per second for "
            "30 seconds");
}

}  // namespace
}  // namespace tovima::update
