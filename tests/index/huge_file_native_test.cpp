// Catalogue files far larger than the memory the process can get: start-up goes on with
// the defaults, and a huge ".url" file is skipped unread. Each check runs in a child
// process with a small address-space limit over a sparse file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "index/index_file.h"
#include "index/shortcut_entry.h"
#include "index/usage_file.h"
#include "support/memory_limit.h"
#include "support/temp_dir.h"

namespace tovima::index {
namespace {

using test_support::run_with_memory_limit;

constexpr std::uintmax_t huge_size = std::uintmax_t{8} << 30;  // 8 GiB, all a hole
constexpr std::size_t headroom = std::size_t{256} << 20;

class HugeCatalogueFile : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test_support::sanitizer_allocator()) GTEST_SKIP() << "the sanitizer's allocator has its own address space";
  }
  std::filesystem::path huge(const char* name, std::string_view start) {
    const std::filesystem::path file = dir_.write_file(name, start);
    std::filesystem::resize_file(file, huge_size);
    return file;
  }
  static void expect_clean_exit(const test_support::ChildOutcome& outcome) {
    EXPECT_TRUE(outcome.exited) << "ended by signal " << outcome.signal;
    EXPECT_EQ(outcome.exit_code, 0);
  }
  test_support::TempDir dir_;
};

TEST_F(HugeCatalogueFile, IndexGivesFiveEmptyLists) {
  // A valid version byte first, so only the size stands in the way.
  const std::filesystem::path file = huge("index.bin", "\x03");
  expect_clean_exit(run_with_memory_limit(headroom, [&] {
    return load_index_from(file) == model::Sources{} ? 0 : 1;
  }));
}

TEST_F(HugeCatalogueFile, UsageGivesEmptyStatistics) {
  const std::filesystem::path file = huge("usage.json", "{");
  expect_clean_exit(run_with_memory_limit(headroom, [&] {
    const model::Usage usage = load_usage_from(file);
    return usage.items.empty() && usage.queries.empty() ? 0 : 1;
  }));
}

TEST_F(HugeCatalogueFile, InternetShortcutIsSkippedUnread) {
  const std::filesystem::path file = huge("Portal.url", "[InternetShortcut]\r\nURL=https://portal.example/\r\n");
  // Room for the bound, nowhere near room for the file.
  expect_clean_exit(run_with_memory_limit(std::size_t{16} << 20, [&] {
    return read_internet_shortcut(file) ? 1 : 0;
  }));
}

}  // namespace
}  // namespace tovima::index
