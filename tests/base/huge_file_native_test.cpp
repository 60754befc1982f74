// Data files far larger than the memory the process can get: reading them must give
// "unreadable", never end the program. Each check runs in a child process with a small
// address-space limit over a sparse file, so no test allocates gigabytes.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/file_io.h"
#include "base/settings.h"
#include "support/memory_limit.h"
#include "support/temp_dir.h"

namespace tovima::base {
namespace {

using test_support::run_with_memory_limit;

constexpr std::uintmax_t huge_size = std::uintmax_t{8} << 30;  // 8 GiB, all a hole
constexpr std::size_t headroom = std::size_t{256} << 20;

class HugeFile : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test_support::sanitizer_allocator()) GTEST_SKIP() << "the sanitizer's allocator has its own address space";
  }
  std::filesystem::path huge(const char* name) {
    const std::filesystem::path file = dir_.write_file(name, "{");
    std::filesystem::resize_file(file, huge_size);
    return file;
  }
  test_support::TempDir dir_;
};

TEST_F(HugeFile, ReadsAsUnreadable) {
  const std::filesystem::path file = huge("index.bin");
  const auto outcome = run_with_memory_limit(headroom, [&] { return read_file(file) ? 1 : 0; });
  EXPECT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
  EXPECT_EQ(outcome.exit_code, 0);
}

TEST_F(HugeFile, BoundedReadNeverReadsPastItsBound) {
  const std::filesystem::path file = huge("big.url");
  // Far too little room for the file, plenty for the bound.
  const auto outcome = run_with_memory_limit(std::size_t{16} << 20, [&] {
    return read_file(file, 64 * 1024) ? 1 : 0;
  });
  EXPECT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
  EXPECT_EQ(outcome.exit_code, 0);
}

TEST_F(HugeFile, SettingsFallBackToTheDefaults) {
  const std::filesystem::path file = huge("settings.json");
  const auto outcome = run_with_memory_limit(headroom, [&] {
    return load_settings_from(file) == Settings{} ? 0 : 1;
  });
  EXPECT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
  EXPECT_EQ(outcome.exit_code, 0);
}

// The decoder, not the read, runs out of memory: the file fits, but its one long string
// does not fit a second time while the parser collects it.
TEST_F(HugeFile, DecodingOutOfMemoryFallsBackToTheDefaults) {
  const std::size_t length = std::size_t{24} << 20;
  const std::filesystem::path file =
      dir_.write_file("settings.json", "{\"language\":\"" + std::string(length, 'a') + "\"}");
  const auto outcome = run_with_memory_limit(std::size_t{40} << 20, [&] {
    return load_settings_from(file) == Settings{} ? 0 : 1;
  });
  EXPECT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
  EXPECT_EQ(outcome.exit_code, 0);
}

}  // namespace
}  // namespace tovima::base
