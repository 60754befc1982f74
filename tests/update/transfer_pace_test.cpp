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
  EXPECT_EQ(pace.wait_limit(milliseconds(59'999)), milliseconds(1));
  const UpdateStatus late = pace.check(milliseconds(60'000), 2'000'000, k_url);
  ASSERT_TRUE(late);
  EXPECT_EQ(*late, "no complete answer from https://updates.example/latest.json within 60 seconds");
  EXPECT_EQ(TransferPace::within(milliseconds(2'500)).failure(k_url),
            "no complete answer from https://updates.example/latest.json within 2500 ms");
}

// A rate of 4096 bytes per second judged over a 30-second window that slides: every window
// (t - 30 s, t] from t = 30 s on must hold 122,880 bytes. A check passes the bytes received
// in all; the wait limit after it is how long the next step may wait: until the moment at
// which, with no further byte, some window would hold too few.
TEST(TransferPace, ARateIsJudgedOverEveryWindow) {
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
      {"nothing is judged within the first window", {{0, 0, false, 30'000}, {29'999, 0, false, 1}}},
      {"bytes near the first window's end let the next step wait a whole window",
       {{29'999, 200'000, false, 30'000}}},
      {"the floor exactly at the first window's end passes",
       {{30'000, 122'880, false, 30'000}, {45'000, 122'880, false, 15'000}}},
      {"one byte short at the first window's end fails", {{30'000, 122'879, true, 0}}},
      {"no byte by the first window's end fails", {{0, 0, false, 30'000}, {30'000, 0, true, 0}}},
      // 200,000 by 10 s and 300,000 by 20 s: since 10 s only 100,000 came, so the window
      // ending at 40 s would hold too few.
      {"the limit is one window after the earliest arrival since which too few came",
       {{10'000, 200'000, false, 30'000}, {20'000, 300'000, false, 20'000}, {39'999, 300'000, false, 1},
        {40'000, 300'000, true, 0}}},
      {"bytes that come after the limit do not mend the window that fell short",
       {{10'000, 200'000, false, 30'000}, {40'001, 10'000'000, true, 0}}},
      {"bytes at the limit count for the window ending there",
       {{10'000, 200'000, false, 30'000}, {40'000, 400'000, false, 30'000}}},
      {"bytes at the limit that are too few fail", {{10'000, 200'000, false, 30'000}, {40'000, 200'001, true, 0}}},
      {"a stall fails one window after the last byte, not at a later window's end",
       {{10'000, 500'000, false, 30'000}, {39'999, 500'000, false, 1}, {40'000, 500'000, true, 0}}},
      {"a fast start does not pay for a stalled window",
       {{30'000, 10'000'000, false, 30'000}, {60'000, 10'000'001, true, 0}}},
      {"a trickle of one byte a second fails at the first window's end",
       {{10'000, 10, false, 20'000}, {29'999, 30, false, 1}, {30'000, 30, true, 0}}},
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

// A transfer as the HTTP client sees it: a piece of `bytes` arrives every `every_ms`, for
// `pieces` pieces, then nothing more. Each step starts at a check and may wait its limit.
struct Schedule {
  const char* name;
  std::uint64_t bytes;
  std::int64_t every_ms;
  int pieces;
};

// Every transfer below keeps the floor in every 30-second window and spans ten or more.
TEST(TransferPace, ATransferOnPaceIsNeverCutHoweverManyWindowsItSpans) {
  const Schedule schedules[] = {
      {"ten times the floor in 100 ms pieces", 4'096, 100, 3'000},
      {"a little above the floor in 1-second pieces", 4'500, 1'000, 300},
      {"bursts every 10 seconds and silence between", 65'000, 10'000, 30},
      {"bursts every 29 seconds, each the whole window's share", 122'880, 29'000, 12},
      {"fast, in 1 ms pieces", 1'000, 1, 300'000},
  };
  for (const Schedule& schedule : schedules) {
    SCOPED_TRACE(schedule.name);
    TransferPace pace = TransferPace::at_least(4096, milliseconds(30'000));
    std::uint64_t received = 0;
    ASSERT_EQ(pace.check(milliseconds(0), 0, k_url), std::nullopt);
    for (int piece = 1; piece <= schedule.pieces; ++piece) {
      const milliseconds last_check((piece - 1) * schedule.every_ms);
      const milliseconds arrives(piece * schedule.every_ms);
      // The step that waits for this piece is still waiting when it comes.
      ASSERT_GT(pace.wait_limit(last_check), arrives - last_check) << "piece " << piece;
      received += schedule.bytes;
      ASSERT_EQ(pace.check(arrives, received, k_url), std::nullopt) << "piece " << piece;
    }
    // Then a stall: it ends the transfer within one window of the last byte.
    const milliseconds last_byte(schedule.pieces * schedule.every_ms);
    const milliseconds wait = pace.wait_limit(last_byte);
    EXPECT_LE(wait, milliseconds(30'000));
    EXPECT_EQ(pace.check(last_byte + wait - milliseconds(1), received, k_url), std::nullopt);
    EXPECT_TRUE(pace.check(last_byte + wait, received, k_url));
  }
}

TEST(TransferPace, ATransferBelowTheFloorFailsWithinOneWindowOfFallingBehind) {
  struct Case {
    Schedule schedule;
    std::int64_t fails_at_ms;  // found by hand: the first window that holds too few ends then
  };
  const Case cases[] = {
      // 4,000 bytes a second: the first window holds 120,000.
      {{"just below the floor from the start", 4'000, 1'000, 300}, 30'000},
      // Half the floor in bursts every 15 s: the window ending at 30 s holds two, 61,440.
      {{"bursts that bring half the floor", 30'720, 15'000, 20}, 30'000},
      // Plenty in all, but the window ending at 30 s holds nothing: the step is cut there.
      {{"bursts every 40 seconds", 1'000'000, 40'000, 5}, 30'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.schedule.name);
    TransferPace pace = TransferPace::at_least(4096, milliseconds(30'000));
    std::uint64_t received = 0;
    std::int64_t failed_at = -1;
    for (int piece = 1; piece <= c.schedule.pieces && failed_at < 0; ++piece) {
      const milliseconds last_check((piece - 1) * c.schedule.every_ms);
      const milliseconds arrives(piece * c.schedule.every_ms);
      // A step that the limit ends before the piece comes fails the transfer there.
      const milliseconds cut = last_check + pace.wait_limit(last_check);
      if (cut < arrives) {
        EXPECT_TRUE(pace.check(cut, received, k_url)) << "a step cut at " << cut.count() << " ms";
        failed_at = cut.count();
        break;
      }
      received += c.schedule.bytes;
      if (pace.check(arrives, received, k_url)) failed_at = arrives.count();
    }
    EXPECT_EQ(failed_at, c.fails_at_ms);
  }
}

}  // namespace
}  // namespace tovima::update
