#include <windows.h>

#include "base/env_var.h"
#include "sys/utf16.h"

namespace tovima::base {
namespace {

// The environment is UTF-16 and may hold unpaired surrogates, which would not survive a
// round trip through UTF-8.
bool is_valid_utf16(std::wstring_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const wchar_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      ++i;
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> env_var(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
  const std::wstring wide_name = sys::to_utf16(name);
  // The value can change between the two calls; retry until it fits.
  std::wstring value(128, L'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetEnvironmentVariableW(wide_name.c_str(), value.data(),
                                                 static_cast<DWORD>(value.size()));
    if (length == 0) {
      // An empty value is still a set variable; any failure counts as unset.
      if (GetLastError() != ERROR_SUCCESS) return std::nullopt;
      return std::string();
    }
    if (length < value.size()) {
      value.resize(length);
      break;
    }
    value.assign(length, L'\0');
  }
  if (!is_valid_utf16(value)) return std::nullopt;
  return sys::to_utf8(value);
}

}  // namespace tovima::base
