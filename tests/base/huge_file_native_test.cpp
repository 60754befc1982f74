// Data files far larger than the memory the process can get: reading them must give
// "unreadable", never end the program. Each check runs in a child process with a small
// address-space limit over a sparse file, so no test allocates gigabytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/file_io.h"
#include "base/settings.h"
#include "support/huge_file.h"

namespace tovima::base {
namespace {

using test_support::run_with_memory_limit;

class HugeFile : public test_support::HugeFileTest {};

TEST_F(HugeFile, ReadsAsUnreadable) {
  const std::filesystem::path file = huge("index.bin", "{");
  expect_clean_exit(run_with_memory_limit(headroom, [&] { return read_file(file) ? 1 : 0; }));
}

TEST_F(HugeFile, BoundedReadNeverReadsPastItsBound) {
  const std::filesystem::path file = huge("big.url", "{");
  // Far too little room for the file, plenty for the bound.
  expect_clean_exit(run_with_memory_limit(std::size_t{16} << 20, [&] {
    return read_file(file, 64 * 1024) ? 1 : 0;
  }));
}

TEST_F(HugeFile, SettingsFallBackToTheDefaults) {
  const std::filesystem::path file = huge("settings.json", "{");
  expect_clean_exit(run_with_memory_limit(headroom, [&] {
    return load_settings_from(file) == Settings{} ? 0 : 1;
  }));
}

// The decoder, not the read, runs out of memory: the file fits, but its one long string
// does not fit a second time while the parser collects it.
TEST_F(HugeFile, DecodingOutOfMemoryFallsBackToTheDefaults) {
  const std::size_t length = std::size_t{24} << 20;
  const std::filesystem::path file =
      dir_.write_file("settings.json", "{\"language\":\"" + std::string(length, 'a') + "\"}");
  expect_clean_exit(run_with_memory_limit(std::size_t{40} << 20, [&] {
    return load_settings_from(file) == Settings{} ? 0 : 1;
  }));
}

}  // namespace
}  // namespace tovima::base
