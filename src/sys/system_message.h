// The one wording of a system error for the user: the system's own text for the code,
// tidied, or the code itself when the system has no text for it. Win32Error::message()
// (win32_error.h) fetches the text and words it here; the rule itself calls no system
// function, so its cases are tested with texts of our own.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tovima::sys {

enum class ErrorCodeKind { Win32, HResult };

// `system_text` as FormatMessage gives it (may be empty). Trailing line breaks and blanks
// are dropped, since the text is embedded in longer messages; a text that is empty after
// that gives "error <code>" (decimal for a Win32 code, 0x and eight hex digits for an
// HRESULT).
std::string word_system_error(ErrorCodeKind kind, std::uint32_t code, std::string_view system_text);

}  // namespace tovima::sys
