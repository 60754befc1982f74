/*
 * Builds the folder's path and returns it even when create_directories reports an error through
 * its error_code.
 */
#include "base/data_dir.h"

#include <system_error>

namespace tovima::base {

std::filesystem::path data_dir_under(const std::filesystem::path& base) {
  std::filesystem::path dir = base / data_folder_name;
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  return dir;
}

}  // namespace tovima::base
