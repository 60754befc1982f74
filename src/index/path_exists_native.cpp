#include "index/path_exists.h"

#include <filesystem>
#include <system_error>

namespace tovima::index {

bool path_exists(std::string_view path) {
  // A NUL would cut the path short at the system boundary and vouch for a prefix of it.
  if (path.empty() || path.find('\0') != std::string_view::npos) return false;
  std::error_code error;
  return std::filesystem::exists(std::filesystem::path(path), error);
}

}  // namespace tovima::index
