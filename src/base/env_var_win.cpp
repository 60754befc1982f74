#include <windows.h>

#include "base/env_var.h"
#include "sys/utf16.h"

namespace tovima::base {

std::optional<std::string> env_var(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
  // A name that is not UTF-8 names no variable (rather than one spelled with U+FFFD).
  const std::optional<std::wstring> wide_name = sys::to_utf16_strict(name);
  if (!wide_name) return std::nullopt;
  // The value can change between the two calls; retry until it fits.
  std::wstring value(128, L'\0');
  for (;;) {
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetEnvironmentVariableW(wide_name->c_str(), value.data(),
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
  // A value with unpaired surrogates could not be handed back to the system unchanged.
  return sys::to_utf8_strict(value);
}

}  // namespace tovima::base
