/*
 * Drives update_loop through scripted steps on a fake clock and compares, as text, what it did and
 * when. A test fills the answer queues and the horizon, calls run(), then reads events or
 * actions(). The steps note themselves and take their answers from the queues, while the sleep
 * step moves the clock and ends the run by an exception, so hours of schedule pass without real
 * waiting. Times are in seconds from the loop's start.
 */
#include "update/update_loop.h"

#include <gtest/gtest.h>

#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>

#include <deque>
#include <exception>
#include <string>
#include <vector>

namespace tovima::update {
namespace {

// Runs the loop on a fake clock: sleeps only move the clock, and every step is written
// down with the time it happened at. The loop has no end, so the clock stops it by
// throwing once it passes `horizon`.
class FakeClockRun {
 public:
  // An empty type of its own, so that run() swallows only the planned end; another exception that
  // leaves the loop is rethrown into the test and fails it.
  struct Stop {};

  // In seconds, and inclusive: with 30, the sleep from 0 to 30 still returns and the check at 30
  // runs; the next sleep ends the run.
  std::int64_t horizon = 0;
  std::deque<CheckOutcome> checks;       // answers in order; later checks find nothing
  std::deque<bool> idle_answers;         // answers in order; later tests answer `idle_after`
  bool idle_after = false;
  std::deque<UpdateStatus> installs;     // answers in order; later installs succeed quietly
  std::vector<std::string> events;       // "t=<seconds> <what>"

  void run() {
    asio::io_context context;
    std::exception_ptr ended;
    // The completion handler receives the exception that ended the coroutine, which lets run()
    // tell the planned stop from a loop that simply returned. context.run() comes back once no
    // work is left, so `ended` is set by then.
    asio::co_spawn(context, update_loop(steps()), [&](std::exception_ptr e) { ended = e; });
    context.run();
    ASSERT_TRUE(ended);
    try {
      std::rethrow_exception(ended);
    } catch (const Stop&) {
    }
  }

  // The events that are not sleeps, which the schedule tests compare.
  std::vector<std::string> actions() const {
    std::vector<std::string> out;
    for (const std::string& event : events) {
      if (event.find(" sleep ") == std::string::npos) out.push_back(event);
    }
    return out;
  }

 private:
  std::int64_t now_ = 0;

  void note(const std::string& what) { events.push_back("t=" + std::to_string(now_) + " " + what); }

  UpdateLoopSteps steps() {
    UpdateLoopSteps s;
    s.sleep = [this](std::chrono::seconds duration) -> asio::awaitable<void> {
      // Noted before the clock moves, so the entry carries the time the sleep began, and the sleep
      // that ends the run is written down too.
      note("sleep " + std::to_string(duration.count()));
      now_ += duration.count();
      if (now_ > horizon) throw Stop{};
      co_return;
    };
    s.check = [this]() -> asio::awaitable<CheckOutcome> {
      note("check");
      if (checks.empty()) co_return std::optional<std::string>();
      CheckOutcome outcome = checks.front();
      checks.pop_front();
      co_return outcome;
    };
    s.is_idle = [this]() -> asio::awaitable<bool> {
      bool idle = idle_after;
      if (!idle_answers.empty()) {
        idle = idle_answers.front();
        idle_answers.pop_front();
      }
      note(idle ? "idle" : "busy");
      co_return idle;
    };
    s.install = [this]() -> asio::awaitable<UpdateStatus> {
      note("install");
      UpdateStatus status;
      if (!installs.empty()) {
        status = installs.front();
        installs.pop_front();
      }
      co_return status;
    };
    s.write_line = [this](std::string_view line) { note("line " + std::string(line)); };
    return s;
  }
};

CheckOutcome newer(const char* version) { return std::optional<std::string>(version); }

TEST(UpdateLoop, ChecksAfterThirtySecondsThenEverySixHoursAndStaysQuietWithoutARelease) {
  FakeClockRun run;
  // Two full cycles after the first check: 30 + 43200 = 43230. The third check still runs there,
  // and the sleep after it, to 64830, stops the clock.
  run.horizon = 30 + 2 * 21600;
  run.run();
  EXPECT_EQ(run.events, (std::vector<std::string>{"t=0 sleep 30", "t=30 check", "t=30 sleep 21600", "t=21630 check",
                                                  "t=21630 sleep 21600", "t=43230 check", "t=43230 sleep 21600"}));
}

TEST(UpdateLoop, WritesEachFailedCheckAndWaitsTheFullCycle) {
  FakeClockRun run;
  run.horizon = 30 + 21600;
  run.checks = {base::fail("could not connect to tovima.sarvint.com"), base::fail("timed out")};
  run.run();
  EXPECT_EQ(run.actions(), (std::vector<std::string>{
                               "t=30 check",
                               "t=30 line tovima: checagem de atualizacao falhou: could not connect to tovima.sarvint.com",
                               "t=21630 check",
                               "t=21630 line tovima: checagem de atualizacao falhou: timed out",
                           }));
}

TEST(UpdateLoop, InstallsAtOnceWhenIdleAfterTestingTwice) {
  FakeClockRun run;
  run.horizon = 30;
  run.checks = {newer("1.0.2")};
  run.idle_after = true;
  run.run();
  EXPECT_EQ(run.actions(), (std::vector<std::string>{"t=30 check", "t=30 line tovima: versao 1.0.2 disponivel",
                                                     "t=30 idle", "t=30 idle", "t=30 install"}));
  // actions() hides sleeps, so this one is tested apart: when the install step returns, the loop
  // goes back to its six-hour wait.
  EXPECT_EQ(run.events.back(), "t=30 sleep 21600");
}

TEST(UpdateLoop, WaitsInFortyFiveSecondStepsUntilIdle) {
  FakeClockRun run;
  run.horizon = 120;
  run.checks = {newer("1.0.2")};
  // The third answer ends the waiting at 30 + 2 * 45 = 120; the queue is then empty, so the final
  // test takes idle_after.
  run.idle_answers = {false, false, true};
  run.idle_after = true;
  run.run();
  EXPECT_EQ(run.actions(), (std::vector<std::string>{"t=30 check", "t=30 line tovima: versao 1.0.2 disponivel",
                                                     "t=30 busy", "t=75 busy", "t=120 idle", "t=120 idle",
                                                     "t=120 install"}));
}

TEST(UpdateLoop, SkipsTheInstallSilentlyWhenTheFinalTestFindsTheLauncherBusy) {
  FakeClockRun run;
  run.horizon = 30;
  run.checks = {newer("1.0.2")};
  // The first answer ends the waiting, the second goes to the final test just before the install.
  run.idle_answers = {true, false};
  run.run();
  EXPECT_EQ(run.actions(), (std::vector<std::string>{"t=30 check", "t=30 line tovima: versao 1.0.2 disponivel",
                                                     "t=30 idle", "t=30 busy"}));
}

TEST(UpdateLoop, GivesUpAfterFortyTestsAndAFinalOneThenChecksSixHoursLater) {
  FakeClockRun run;
  // The final test is at 30 + 40 * 45 = 1830 and the next check at 1830 + 21600 = 23430: the six
  // hours count from the end of the waiting, not from the last check.
  run.horizon = 30 + 1800 + 21600;
  run.checks = {newer("1.0.2"), newer("1.0.2")};
  run.idle_after = false;
  run.run();
  std::vector<std::string> expected = {"t=30 check", "t=30 line tovima: versao 1.0.2 disponivel"};
  for (int i = 0; i < 40; ++i) expected.push_back("t=" + std::to_string(30 + 45 * i) + " busy");
  expected.push_back("t=1830 busy");  // the final test, 1,800 s after the first
  expected.push_back("t=23430 check");
  expected.push_back("t=23430 line tovima: versao 1.0.2 disponivel");
  const std::vector<std::string> actions = run.actions();
  ASSERT_GE(actions.size(), expected.size());
  // Only the beginning is compared, because the second release starts its own idle tests at 23430,
  // before a sleep passes the horizon. The size test above keeps the end iterator in range.
  EXPECT_EQ(std::vector<std::string>(actions.begin(), actions.begin() + expected.size()), expected);
}

TEST(UpdateLoop, WritesAFailedInstallAndRetriesOnlyInTheNextCycle) {
  FakeClockRun run;
  run.horizon = 30 + 21600;
  run.checks = {newer("1.0.2"), newer("1.0.2")};
  run.idle_after = true;
  run.installs = {"the package's signature does not verify", std::nullopt};
  run.run();
  EXPECT_EQ(run.actions(),
            (std::vector<std::string>{"t=30 check", "t=30 line tovima: versao 1.0.2 disponivel", "t=30 idle",
                                      "t=30 idle", "t=30 install",
                                      "t=30 line tovima: atualizacao falhou: the package's signature does not verify",
                                      "t=21630 check", "t=21630 line tovima: versao 1.0.2 disponivel", "t=21630 idle",
                                      "t=21630 idle", "t=21630 install"}));
}

}  // namespace
}  // namespace tovima::update
