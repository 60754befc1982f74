#include "base/stack_thread.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

namespace {

TEST(StackThread, RunsTheJobToItsEndOnAnotherThreadWithTheStackItAskedFor) {
  const std::thread::id caller = std::this_thread::get_id();
  std::thread::id runner;
  int sum = 0;
  const auto error = tovima::base::run_on_stack_thread(tovima::base::configuration_stack_bytes, [&] {
    runner = std::this_thread::get_id();
    // Six MiB on the stack: more than a default thread stack of many systems holds.
    volatile char big[6 * 1024 * 1024];
    std::memset(const_cast<char*>(big), 1, sizeof big);
    for (std::size_t i = 0; i < sizeof big; i += 4096) sum += big[i];
  });
  EXPECT_FALSE(error);
  EXPECT_NE(runner, caller);
  EXPECT_EQ(sum, 6 * 1024 * 1024 / 4096);
}

}  // namespace
