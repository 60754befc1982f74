// A fresh folder under the temporary folder, removed with everything in it at the end of
// the test.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tovima::test_support {

class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  // Writes `content` to `name` (creating parent folders) and returns the full path.
  std::filesystem::path write_file(std::string_view name, std::string_view content) const;

 private:
  std::filesystem::path path_;
};

}  // namespace tovima::test_support
