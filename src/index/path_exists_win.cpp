#include "index/path_exists.h"

#include <windows.h>

#include "sys/utf16.h"

namespace tovima::index {

bool path_exists(std::string_view path) {
  if (path.empty()) return false;
  return GetFileAttributesW(sys::to_utf16(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace tovima::index
