/*
 * Checks that guard_boundary stops an exception from its body and writes one line to standard
 * error that names the place, adding what() when the exception is a std::exception. Two tests call
 * it directly, with and without a fallback value; the other two expect the same kind of line from
 * start_named_thread and run_on_stack_thread. Each test starts its capture of standard error
 * before the guarded work and reads it once the work has ended.
 */
#include "base/boundary.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "base/named_thread.h"
#include "base/stack_thread.h"

namespace tovima::base {
namespace {

struct GuardCase {
  const char* name;
  std::function<int()> body;
  int expected_result;
  const char* expected_line;  // what reaches standard error
};

TEST(GuardBoundary, ReturnsTheBodysValueOrTheFallbackWithOneLineNamingWhere) {
  const GuardCase cases[] = {
      {"a body that returns", [] { return 7; }, 7, ""},
      {"a std::exception", []() -> int { throw std::runtime_error("disk gone"); }, -1,
       "tovima: uncaught error in the test's boundary: disk gone\n"},
      {"an exception of no standard type", []() -> int { throw 42; }, -1,
       "tovima: uncaught error in the test's boundary\n"},
  };
  for (const GuardCase& c : cases) {
    SCOPED_TRACE(c.name);
    // GetCapturedStderr ends the capture, so each case starts a new one and sees only its own
    // line.
    testing::internal::CaptureStderr();
    const int result = guard_boundary("the test's boundary", -1, c.body);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected_line);
    EXPECT_EQ(result, c.expected_result);
  }
}

TEST(GuardBoundary, AVoidBodyRunsToItsEndOrStopsAtTheGuard) {
  int steps = 0;
  testing::internal::CaptureStderr();
  guard_boundary("a job", [&] { ++steps; });
  guard_boundary("a failing job", [&] {
    ++steps;
    throw std::logic_error("no such window");
  });
  guard_boundary("the next job", [&] { ++steps; });
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "tovima: uncaught error in a failing job: no such window\n");
  EXPECT_EQ(steps, 3) << "each job ran, the failing one up to its throw";
}

// The thread entries: what escapes the body ends the thread, never the process, and the
// line names the thread.
TEST(GuardBoundary, AThreadWhoseBodyThrowsEndsWithALineNamingTheThread) {
  testing::internal::CaptureStderr();
  std::optional<std::thread> thread =
      start_named_thread("tovima-test-worker", [] { throw std::runtime_error("channel broken"); });
  // An empty optional holds no thread to join, so the test must stop here.
  ASSERT_TRUE(thread);
  // Joining first makes sure the thread has written its line before the capture is read.
  thread->join();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "tovima: uncaught error in tovima-test-worker: channel broken\n");
}

TEST(GuardBoundary, AJobOnALargeStackThatThrowsEndsThereWithALine) {
  testing::internal::CaptureStderr();
  const std::optional<std::string> error =
      run_on_stack_thread(configuration_stack_bytes, [] { throw std::runtime_error("bad table"); });
  // The line is read with no join here, so run_on_stack_thread must not return before the job has
  // ended.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "tovima: uncaught error in the job of a large-stack thread: bad table\n");
  EXPECT_FALSE(error) << "the thread ran; its job failed";
}

}  // namespace
}  // namespace tovima::base
