#include "index/path_exists.h"

#include <windows.h>

#include "sys/utf16.h"

namespace tovima::index {

bool path_exists(std::string_view path) {
  // A NUL would cut the path short at the system boundary and vouch for a prefix of it.
  if (path.empty() || path.find('\0') != std::string_view::npos) return false;
  return GetFileAttributesW(sys::to_utf16(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace tovima::index
