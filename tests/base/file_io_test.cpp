/*
 * Checks the file helpers: tmp_path, replace_file, read_file with and without a bound, and the
 * data folder functions. replace_file writes the new content to a sibling named by tmp_path and
 * then puts it in the target's place, so a failed write leaves the old content. read_file returns
 * an empty optional for what it cannot read and for a file above the bound.
 */
#include "base/file_io.h"

#include <gtest/gtest.h>

#include "base/data_dir.h"
#include "support/temp_dir.h"

namespace tovima::base {
namespace {

TEST(TmpPath, ReplacesTheExtensionOfTheFileName) {
  struct Case {
    const char* target;
    const char* expected;
  };
  // Only the last extension is replaced, so archive.tar.gz gives archive.tar.tmp. A dot in a
  // folder name does not count: data.d/README simply gains .tmp.
  const Case cases[] = {
      {"data/index.bin", "data/index.tmp"},
      {"data/usage.json", "data/usage.tmp"},
      {"data/settings.json", "data/settings.tmp"},
      {"data/archive.tar.gz", "data/archive.tar.tmp"},
      {"data/README", "data/README.tmp"},
      {"data.d/README", "data.d/README.tmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(tmp_path(c.target), std::filesystem::path(c.expected));
  }
}

TEST(ReplaceFile, WritesThroughTheSiblingAndLeavesNothingBehind) {
  tovima::test_support::TempDir dir;
  const auto target = dir / "usage.json";
  ASSERT_TRUE(replace_file(target, "first"));
  // The target exists by now, so this save covers replacing as well as creating.
  ASSERT_TRUE(replace_file(target, "second, longer"));
  EXPECT_EQ(read_file(target), "second, longer");
  EXPECT_FALSE(std::filesystem::exists(dir / "usage.tmp"));
}

TEST(ReplaceFile, OverwritesAStaleSibling) {
  tovima::test_support::TempDir dir;
  // This is the name tmp_path gives for usage.json, so the save meets the old file when it writes
  // its sibling.
  dir.write_file("usage.tmp", "left over from a crash");
  const auto target = dir / "usage.json";
  ASSERT_TRUE(replace_file(target, "new"));
  EXPECT_EQ(read_file(target), "new");
}

TEST(ReplaceFile, AFailedWriteKeepsTheOldContent) {
  tovima::test_support::TempDir dir;
  const auto target = dir.write_file("settings.json", "old");
  std::filesystem::create_directory(dir / "settings.tmp");  // the sibling cannot be opened
  EXPECT_FALSE(replace_file(target, "new"));
  EXPECT_EQ(read_file(target), "old");
}

TEST(ReplaceFile, AMissingFolderFailsWithoutCreatingAnything) {
  tovima::test_support::TempDir dir;
  // The sibling belongs in the same missing folder, so it cannot be opened, and the save must not
  // create the folder for it.
  EXPECT_FALSE(replace_file(dir / "missing" / "index.bin", "x"));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(ReadFile, GivesNothingForAMissingFileAndBytesAsTheyAre) {
  tovima::test_support::TempDir dir;
  EXPECT_FALSE(read_file(dir / "nothing.bin").has_value());
  // The length is given because a plain literal would end at the zero byte. The \r\n must come
  // back too, so the read may not translate line ends.
  const std::string binary("a\0b\r\n\xff", 6);
  EXPECT_EQ(read_file(dir.write_file("b.bin", binary)), binary);
}

TEST(ReadFile, GivesNothingForAFolder) {
  // Some systems open a folder as a file and only its reads fail.
  tovima::test_support::TempDir dir;
  std::filesystem::create_directory(dir / "index.bin");
  EXPECT_FALSE(read_file(dir / "index.bin").has_value());
}

TEST(ReadFile, ReadsFilesLargerThanOneChunk) {
  tovima::test_support::TempDir dir;
  // 204803 bytes is an odd size, so chunks of an even size leave a short last read. The zero byte
  // in the middle must not end the content.
  std::string large(200 * 1024 + 3, 'x');
  large[100 * 1024] = '\0';
  EXPECT_EQ(read_file(dir.write_file("large.bin", large)), large);
}

TEST(ReadFile, BoundedReadTakesFilesUpToTheBoundOnly) {
  tovima::test_support::TempDir dir;
  struct Case {
    const char* name;
    std::size_t size;
    std::size_t bound;
    bool read;
  };
  // The bound is inclusive: 100 bytes under a bound of 100 are read, while 101 are refused as a
  // whole and not cut to 100.
  const Case cases[] = {
      {"empty file", 0, 0, true},
      {"one byte over an empty bound", 1, 0, false},
      {"exactly the bound", 100, 100, true},
      {"one byte over", 101, 100, false},
      {"far over, several chunks", 300 * 1024, 100, false},
      {"several chunks within the bound", 200 * 1024 + 3, 256 * 1024, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string content(c.size, 'x');
    const auto file = dir.write_file("f.bin", content);
    EXPECT_EQ(read_file(file, c.bound), c.read ? std::optional<std::string>(content) : std::nullopt);
  }
  EXPECT_EQ(read_file(dir / "missing.bin", 100), std::nullopt);
  std::filesystem::create_directory(dir / "folder");
  EXPECT_EQ(read_file(dir / "folder", 100), std::nullopt);
}

TEST(DataDir, IsTovimaUnderTheBaseAndIsCreated) {
  tovima::test_support::TempDir dir;
  // Neither deep nor base exists yet, so the call has to create the whole chain.
  const auto folder = data_dir_under(dir / "deep" / "base");
  EXPECT_EQ(folder, dir / "deep" / "base" / "Tovima");
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(data_dir_under(dir / "deep" / "base"), folder);  // an existing folder is fine
  EXPECT_TRUE(std::filesystem::is_directory(data_dir()));
  EXPECT_EQ(data_dir().filename(), "Tovima");
}

}  // namespace
}  // namespace tovima::base
