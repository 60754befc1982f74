// Conversion between the program's UTF-8 texts and the UTF-16 of Win32 calls, by Win32's
// own converters (MultiByteToWideChar and WideCharToMultiByte on CP_UTF8).
//
// The strict forms give nothing for ill-formed input (bytes that are not UTF-8, unpaired
// surrogates): code that must hand a text back to the system unchanged, or must not act on
// a mangled one, uses them. The plain forms replace what is ill-formed with U+FFFD, for
// texts that are only shown or matched. Embedded NULs are kept. Safe from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovima::sys {

std::optional<std::wstring> to_utf16_strict(std::string_view text);
std::optional<std::string> to_utf8_strict(std::wstring_view text);

std::wstring to_utf16(std::string_view text);
std::string to_utf8(std::wstring_view text);

// Whether UTF-16 from the system is well formed: Windows names and values may hold
// unpaired surrogates, which have no UTF-8 form.
bool is_valid_utf16(std::wstring_view text);

}  // namespace tovima::sys
