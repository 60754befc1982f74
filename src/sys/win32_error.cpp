#include "sys/win32_error.h"

#include <memory>

#include "sys/utf16.h"

namespace tovima::sys {
namespace {

struct LocalFreeDeleter {
  void operator()(wchar_t* text) const noexcept { ::LocalFree(text); }
};

}  // namespace

Win32Error Win32Error::last() noexcept {
  const DWORD code = ::GetLastError();
  return from_code(code == ERROR_SUCCESS ? ERROR_GEN_FAILURE : code);
}

HRESULT Win32Error::hresult() const noexcept {
  if (kind_ == ErrorCodeKind::HResult) return static_cast<HRESULT>(code_);
  return HRESULT_FROM_WIN32(code_);
}

std::string Win32Error::message() const {
  // An HRESULT that wraps a Win32 code is looked up by that code: the message table is
  // keyed on it, and not every system maps the wrapped form back.
  DWORD lookup = code_;
  if (kind_ == ErrorCodeKind::HResult && HRESULT_FACILITY(code_) == FACILITY_WIN32) {
    lookup = HRESULT_CODE(code_);
  }
  // FORMAT_MESSAGE_IGNORE_INSERTS: system texts may hold %1 placeholders we cannot fill.
  wchar_t* raw = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, lookup, 0, reinterpret_cast<wchar_t*>(&raw), 0, nullptr);
  const std::unique_ptr<wchar_t, LocalFreeDeleter> buffer(raw);
  std::string text;
  if (length > 0 && buffer) text = to_utf8(std::wstring_view(buffer.get(), length));
  return word_system_error(kind_, code_, text);
}

}  // namespace tovima::sys
