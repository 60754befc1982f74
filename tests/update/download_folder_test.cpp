/*
 * Checks the names of update download folders, a fixed prefix and eight bytes as sixteen
 * lower-case hex digits, and the function that recognises them.
 */
#include "update/download_folder.h"

#include <gtest/gtest.h>

namespace tovima::update {
namespace {

TEST(DownloadFolder, NamesAFolderByItsRandomBytes) {
  // Bytes below 0x10 keep their leading zero, so 0x00 gives "00" and the length stays fixed.
  EXPECT_EQ(download_folder_name({0x00, 0x1f, 0xa0, 0xff, 0x12, 0x34, 0xab, 0xcd}), "tovima-update-001fa0ff1234abcd");
}

TEST(DownloadFolder, TakesOnlyNamesOfItsOwnFormForOurs) {
  struct Case {
    const char* name;
    bool ours;
  };
  // The "tovima-updates-" and "xtovima-" names have the right total length of 30, so a length
  // check alone would let them through.
  const Case cases[] = {
      {"tovima-update-001fa0ff1234abcd", true},
      {"tovima-update-001FA0FF1234ABCD", false},  // we write lower case
      {"tovima-update-001fa0ff1234abc", false},
      {"tovima-update-001fa0ff1234abcde", false},
      {"tovima-update-001fa0ff1234abcg", false},
      {"tovima-update-", false},
      {"tovima-updates-01fa0ff1234abcd", false},
      {"xtovima-update-001fa0ff1234abc", false},
      {"Tovima", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_download_folder_name(c.name), c.ours);
  }
}

}  // namespace
}  // namespace tovima::update
