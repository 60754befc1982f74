#include "index/path_exists.h"

#include <filesystem>
#include <system_error>

namespace tovima::index {

bool path_exists(std::string_view path) {
  if (path.empty()) return false;
  std::error_code error;
  return std::filesystem::exists(std::filesystem::path(path), error);
}

}  // namespace tovima::index
