// A save reaches the disk before its rename, and a flush that fails is a failed save.
// The fsync calls are watched by the test program's own fsync (support/fsync_spy.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/file_io.h"
#include "support/fsync_spy.h"
#include "support/temp_dir.h"

namespace tovima::base {
namespace {

namespace fs = std::filesystem;

TEST(DurableSave, FlushesTheSiblingUnderItsOwnNameThenTheFolder) {
  test_support::TempDir dir;
  const fs::path target = dir.write_file("index.bin", "old");
  test_support::FsyncSpy spy;
  ASSERT_TRUE(replace_file(target, "new content"));
  EXPECT_EQ(read_file(target), "new content");
  // Synced while it was still called "index.tmp": before the rename, as it must be.
  const fs::path folder = fs::canonical(dir.path());
  EXPECT_EQ(spy.synced(), (std::vector<fs::path>{folder / "index.tmp", folder}));
}

TEST(DurableSave, AFailedFlushIsAFailedSaveAndKeepsTheTarget) {
  test_support::TempDir dir;
  const fs::path target = dir.write_file("usage.json", "old");
  test_support::FsyncSpy spy;
  spy.fail_for(dir / "usage.tmp");
  EXPECT_FALSE(replace_file(target, "new"));
  EXPECT_EQ(read_file(target), "old");
}

TEST(DurableSave, AFolderThatCannotBeFlushedStillSaves) {
  test_support::TempDir dir;
  const fs::path target = dir.write_file("settings.json", "old");
  test_support::FsyncSpy spy;
  spy.fail_for(dir.path());
  EXPECT_TRUE(replace_file(target, "new"));
  EXPECT_EQ(read_file(target), "new");
}

}  // namespace
}  // namespace tovima::base
