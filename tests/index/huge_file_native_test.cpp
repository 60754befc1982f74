// Catalogue files far larger than the memory the process can get: start-up goes on with
// the defaults, and a huge ".url" file is skipped unread. Each check runs in a child
// process with a small address-space limit over a sparse file.
#include <gtest/gtest.h>

#include <filesystem>

#include "index/index_file.h"
#include "index/shortcut_entry.h"
#include "index/usage_file.h"
#include "support/huge_file.h"

namespace tovima::index {
namespace {

using test_support::run_with_memory_limit;

class HugeCatalogueFile : public test_support::HugeFileTest {};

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
