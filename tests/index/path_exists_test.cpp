#include "index/path_exists.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace tovima::index {
namespace {

TEST(PathExistsTest, ReportsFilesAndFoldersThatAreThere) {
  test_support::TempDir dir;
  const std::string file = dir.write_file("tool.exe", "MZ").string();
  const std::string folder = dir.path().string();
  struct Case {
    const char* name;
    std::string path;
    bool exists;
  };
  const Case cases[] = {
      {"file", file, true},
      {"folder", folder, true},
      {"missing file", folder + "/missing.exe", false},
      {"empty path", "", false},
      // A registry value may carry text after an embedded NUL; the file system cannot
      // report on such a path even when the part before the NUL exists.
      {"existing file followed by a NUL", file + std::string(1, '\0') + "junk", false},
      {"NUL alone", std::string(1, '\0'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(path_exists(c.path), c.exists);
  }
}

}  // namespace
}  // namespace tovima::index
