#include "sys/dir_listing.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "support/temp_dir.h"

namespace tovima::sys {
namespace {

// Wine 8 cannot make a symbolic link or junction (CreateSymbolicLinkW is a stub and
// FSCTL_SET_REPARSE_POINT is not supported), so the classification is checked on the
// values a listing on Windows reports.
TEST(DirListingTest, ClassifiesLinksByReparseTag) {
  struct Case {
    const char* name;
    DWORD attributes;
    DWORD tag;
    bool link;
  };
  const Case cases[] = {
      {"plain folder", FILE_ATTRIBUTE_DIRECTORY, 0, false},
      {"plain file", FILE_ATTRIBUTE_ARCHIVE, 0, false},
      {"junction", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT,
       IO_REPARSE_TAG_MOUNT_POINT, true},
      {"folder symbolic link", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT,
       IO_REPARSE_TAG_SYMLINK, true},
      {"file symbolic link", FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_SYMLINK, true},
      {"cloud placeholder folder", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT,
       0x9000001A /* IO_REPARSE_TAG_CLOUD_1 */, false},
      {"deduplicated file", FILE_ATTRIBUTE_REPARSE_POINT, IO_REPARSE_TAG_DEDUP, false},
      {"tag without the reparse attribute", FILE_ATTRIBUTE_DIRECTORY, IO_REPARSE_TAG_SYMLINK, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_link_entry(c.attributes, c.tag), c.link);
  }
}

TEST(DirListingTest, ListsNamesAndTypesWithoutDotEntries) {
  test_support::TempDir dir;
  std::filesystem::create_directories(dir / "Sub");
  dir.write_file("App.lnk", "x");
  // Wide, because a narrow path would go through the ANSI code page.
  std::ofstream(dir.path() / L"Ünïcode.url") << "x";

  const std::optional<std::vector<DirEntry>> listing = list_directory(dir.path());
  ASSERT_TRUE(listing);
  std::vector<std::wstring> names;
  for (const DirEntry& entry : *listing) {
    names.push_back(entry.name);
    EXPECT_EQ(entry.is_directory, entry.name == L"Sub");
    EXPECT_FALSE(entry.is_link);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"App.lnk", L"Sub", L"Ünïcode.url"}));
}

TEST(DirListingTest, EmptyFolderListsNothingAndMissingOneFails) {
  test_support::TempDir dir;
  std::filesystem::create_directories(dir / "Empty");
  const std::optional<std::vector<DirEntry>> empty = list_directory(dir / "Empty");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());
  EXPECT_FALSE(list_directory(dir / "Missing"));
}

}  // namespace
}  // namespace tovima::sys
