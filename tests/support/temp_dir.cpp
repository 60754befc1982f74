/*
 * Makes a uniquely named folder when a TempDir is constructed, writes files into it on request,
 * and deletes the whole tree when the object is destroyed.
 */
#include "support/temp_dir.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <system_error>

namespace tovima::test_support {

TempDir::TempDir() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  // The random number keeps processes apart, and the counter separates folders made by one process
  // in the same clock tick.
  path_ = std::filesystem::temp_directory_path() /
          ("tovima-test-" + std::to_string(random()) + "-" + std::to_string(stamp) + "-" +
           std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal, such as a file still open on Windows, from
  // throwing out of the destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::write_file(std::string_view name, std::string_view content) const {
  const std::filesystem::path file = path_ / name;
  // An ofstream creates no folders, so a name like "a/b.txt" needs "a" made first.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  return file;
}

}  // namespace tovima::test_support
