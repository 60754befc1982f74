/*
 * Checks the exact form of a trace line and that thread numbers are nonzero, stable and distinct.
 */
#include "base/trace.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

namespace tovima::base {
namespace {

TEST(Trace, LineNamesTheMessageAndAStableThreadNumber) {
  const std::string line = trace_line("open_settings: entrou");
  const std::uint64_t mine = thread_number();
  EXPECT_EQ(line, "tovima: open_settings: entrou [thread ThreadId(" + std::to_string(mine) + ")]\n");
  EXPECT_GT(mine, 0u);
  EXPECT_EQ(thread_number(), mine);  // the same for the life of the thread

  std::uint64_t other = 0;
  // The join comes before the reads below, so they see the finished write without a race.
  std::thread([&] { other = thread_number(); }).join();
  EXPECT_GT(other, 0u);
  EXPECT_NE(other, mine);
}

}  // namespace
}  // namespace tovima::base
