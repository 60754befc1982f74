// A Win32 failure kept as a value: the error code (GetLastError, LSTATUS) or HRESULT as the
// system reported it, worded in one place (message()) with the system's own text.
// Result<T> carries either a value or such an error. Windows build only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "sys/system_message.h"

namespace tovima::sys {

class Win32Error {
 public:
  static Win32Error from_code(DWORD code) noexcept { return {ErrorCodeKind::Win32, code}; }
  static Win32Error from_hresult(HRESULT hr) noexcept {
    return {ErrorCodeKind::HResult, static_cast<std::uint32_t>(hr)};
  }
  // The calling thread's last error, read at once after the failed call. A failure that
  // left no code is a bug of the caller's; it is kept as ERROR_GEN_FAILURE rather than 0,
  // which would read as success.
  static Win32Error last() noexcept;

  ErrorCodeKind kind() const noexcept { return kind_; }
  std::uint32_t code() const noexcept { return code_; }
  // The code as an HRESULT (a Win32 code through HRESULT_FROM_WIN32).
  HRESULT hresult() const noexcept;
  // The system's text for the code, tidied, e.g. "Access denied." (see system_message.h).
  std::string message() const;

  friend bool operator==(const Win32Error&, const Win32Error&) = default;

 private:
  Win32Error(ErrorCodeKind kind, std::uint32_t code) noexcept : kind_(kind), code_(code) {}
  ErrorCodeKind kind_;
  std::uint32_t code_;
};

template <typename T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Win32Error error) : state_(std::in_place_index<1>, error) {}

  bool ok() const noexcept { return state_.index() == 0; }
  explicit operator bool() const noexcept { return ok(); }
  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  const Win32Error& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, Win32Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Win32Error error) : error_(error) {}

  bool ok() const noexcept { return !error_; }
  explicit operator bool() const noexcept { return ok(); }
  const Win32Error& error() const { return *error_; }

 private:
  std::optional<Win32Error> error_;
};

// Success when `succeeded`, else the thread's last error: for BOOL-returning calls.
inline Result<void> check_bool(BOOL succeeded) {
  if (succeeded) return {};
  return Win32Error::last();
}
inline Result<void> check_hresult(HRESULT hr) {
  if (SUCCEEDED(hr)) return {};
  return Win32Error::from_hresult(hr);
}
inline Result<void> check_status(LSTATUS status) {
  if (status == ERROR_SUCCESS) return {};
  return Win32Error::from_code(static_cast<DWORD>(status));
}

}  // namespace tovima::sys
