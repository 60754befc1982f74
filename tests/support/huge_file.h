// Files far larger than the memory a check may use: each check runs in a child process
// with a small address-space limit (support/memory_limit.h) over a sparse file, so no test
// allocates gigabytes. Native build only; skipped under a sanitizer's allocator.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "support/memory_limit.h"
#include "support/temp_dir.h"

namespace tovima::test_support {

class HugeFileTest : public ::testing::Test {
 protected:
  static constexpr std::uintmax_t huge_size = std::uintmax_t{8} << 30;  // 8 GiB, all a hole
  static constexpr std::size_t headroom = std::size_t{256} << 20;

  void SetUp() override {
    if (sanitizer_allocator()) GTEST_SKIP() << "the sanitizer's allocator has its own address space";
  }

  // A file of huge_size bytes in the test's folder that starts with `start`.
  std::filesystem::path huge(const char* name, std::string_view start) {
    const std::filesystem::path file = dir_.write_file(name, start);
    std::filesystem::resize_file(file, huge_size);
    return file;
  }

  // The check's child ended normally and its check returned 0.
  static void expect_clean_exit(const ChildOutcome& outcome) {
    EXPECT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
    EXPECT_EQ(outcome.exit_code, 0);
  }

  TempDir dir_;
};

}  // namespace tovima::test_support
