/*
 * Checks on Windows that the data folder is Tovima under the local application data folder and
 * exists after the call.
 */
#include "base/data_dir.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <shlobj.h>

#include "sys/known_folder.h"

namespace tovima::base {
namespace {

TEST(DataDirWindows, IsTovimaUnderLocalAppDataAndExists) {
  const auto local = sys::known_folder(FOLDERID_LocalAppData);
  // local is dereferenced below, so the test stops here without it.
  ASSERT_TRUE(local.has_value());
  EXPECT_EQ(data_dir(), *local / "Tovima");
  EXPECT_TRUE(std::filesystem::is_directory(data_dir()));
}

TEST(DataDirWindows, TemporaryFolderIsAnExistingFolder) {
  const auto temp = sys::temp_folder();
  EXPECT_TRUE(std::filesystem::is_directory(temp)) << temp.string();
  EXPECT_EQ(data_dir_under(temp), temp / "Tovima");
}

}  // namespace
}  // namespace tovima::base
