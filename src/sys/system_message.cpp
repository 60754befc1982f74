/*
 * Trims the system's text and falls back to the code when nothing is left.
 */
#include "sys/system_message.h"

#include <cstdio>

namespace tovima::sys {

std::string word_system_error(ErrorCodeKind kind, std::uint32_t code, std::string_view system_text) {
  while (!system_text.empty()) {
    const char last = system_text.back();
    if (last != '\r' && last != '\n' && last != ' ' && last != '\t') break;
    system_text.remove_suffix(1);
  }
  if (!system_text.empty()) return std::string(system_text);
  // A text of just "\r\n" also gets here; code 5 then gives "error 5".
  if (kind == ErrorCodeKind::Win32) return "error " + std::to_string(code);
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned>(code));
  return std::string("error ") + hex;
}

}  // namespace tovima::sys
