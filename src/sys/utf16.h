// Conversion between the program's UTF-8 texts and the UTF-16 of Win32 calls.
// Ill-formed input becomes U+FFFD rather than failing.
#pragma once

#include <string>
#include <string_view>

namespace tovima::sys {

std::wstring to_utf16(std::string_view text);
std::string to_utf8(std::wstring_view text);

}  // namespace tovima::sys
