/*
 * Does the save and restore through the Win32 environment calls, converting between UTF-8 and
 * UTF-16 at each call.
 */
#include <windows.h>

#include "support/scoped_env_var.h"
#include "sys/utf16.h"

namespace tovima::test_support {
namespace {

void put(const std::string& name, const std::optional<std::string>& value) {
  const std::wstring wide_value = value ? sys::to_utf16(*value) : std::wstring();
  ::SetEnvironmentVariableW(sys::to_utf16(name).c_str(), value ? wide_value.c_str() : nullptr);
}

}  // namespace

ScopedEnvVar::ScopedEnvVar(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)) {
  const std::wstring wide_name = sys::to_utf16(name_);
  ::SetLastError(ERROR_SUCCESS);
  // This size counts the terminating null, the second call's result does not: "abc" gives 4, then
  // 3.
  const DWORD size = ::GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
  if (size > 0) {
    std::wstring old(size, L'\0');
    old.resize(::GetEnvironmentVariableW(wide_name.c_str(), old.data(), size));
    old_ = sys::to_utf8(old);
  } else if (::GetLastError() == ERROR_SUCCESS) {
    // No error means set but empty, which must not be restored as unset; hence the last error is
    // cleared beforehand.
    old_ = std::string();
  }
  put(name_, value);
}

ScopedEnvVar::~ScopedEnvVar() { put(name_, old_); }

}  // namespace tovima::test_support
