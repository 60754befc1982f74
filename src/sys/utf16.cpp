/*
 * Converts between UTF-8 and UTF-16 with two mirrored helpers, widen and narrow, that measure,
 * allocate, then convert. The public converters differ only in the flag they pass and in what a
 * failure becomes: nothing for the strict ones, an empty text for the plain ones.
 */
#include "sys/utf16.h"

#include <windows.h>

#include <limits>

namespace tovima::sys {
namespace {

// Both converters take int lengths; longer texts are not ours to convert.
bool fits_int(std::size_t size) { return size <= static_cast<std::size_t>(std::numeric_limits<int>::max()); }

std::optional<std::wstring> widen(std::string_view text, DWORD flags) {
  // Handled first because the converters fail on a length of zero, and an empty text is valid.
  if (text.empty()) return std::wstring();
  if (!fits_int(text.size())) return std::nullopt;
  const int size = static_cast<int>(text.size());
  // An explicit size means no terminator is counted or needed; the two UTF-8 bytes of U+00E9
  // measure as 1 unit.
  const int length = ::MultiByteToWideChar(CP_UTF8, flags, text.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring out(static_cast<std::size_t>(length), L'\0');
  if (::MultiByteToWideChar(CP_UTF8, flags, text.data(), size, out.data(), length) != length) {
    return std::nullopt;
  }
  return out;
}

std::optional<std::string> narrow(std::wstring_view text, DWORD flags) {
  if (text.empty()) return std::string();
  if (!fits_int(text.size())) return std::nullopt;
  const int size = static_cast<int>(text.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, flags, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::nullopt;
  std::string out(static_cast<std::size_t>(length), '\0');
  if (::WideCharToMultiByte(CP_UTF8, flags, text.data(), size, out.data(), length, nullptr,
                            nullptr) != length) {
    return std::nullopt;
  }
  return out;
}

}  // namespace

std::optional<std::wstring> to_utf16_strict(std::string_view text) {
  return widen(text, MB_ERR_INVALID_CHARS);
}

std::optional<std::string> to_utf8_strict(std::wstring_view text) {
  return narrow(text, WC_ERR_INVALID_CHARS);
}

std::wstring to_utf16(std::string_view text) { return widen(text, 0).value_or(std::wstring()); }

std::string to_utf8(std::wstring_view text) { return narrow(text, 0).value_or(std::string()); }

// The converted text is thrown away; only success counts.
bool is_valid_utf16(std::wstring_view text) { return to_utf8_strict(text).has_value(); }

}  // namespace tovima::sys
