/*
 * Checks how word_system_error turns an error code and the system's text for it into a message.
 * The text is passed in, so the cases do not depend on the language of Windows.
 */
#include "sys/system_message.h"

#include <gtest/gtest.h>

namespace tovima::sys {
namespace {

TEST(WordSystemError, TidiesTheSystemTextOrFallsBackToTheCode) {
  struct Case {
    const char* name;
    ErrorCodeKind kind;
    std::uint32_t code;
    const char* system_text;
    const char* expected;
  };
  // A closing line break goes and an inner one stays. Empty or blank text falls back to the
  // number, written by kind: Win32 codes in decimal, HRESULTs as eight hex digits, so 1 becomes
  // 0x00000001.
  const Case cases[] = {
      {"line break dropped", ErrorCodeKind::Win32, 5, "Access denied.\r\n", "Access denied."},
      {"inner line break kept", ErrorCodeKind::Win32, 5, "One.\r\nTwo.\r\n", "One.\r\nTwo."},
      {"text as given", ErrorCodeKind::Win32, 2, "File not found.", "File not found."},
      {"no text, Win32 code in decimal", ErrorCodeKind::Win32, 1409, "", "error 1409"},
      {"only blanks", ErrorCodeKind::Win32, 87, " \r\n", "error 87"},
      {"no text, HRESULT in hex", ErrorCodeKind::HResult, 0x80004005u, "", "error 0x80004005"},
      {"small HRESULT padded", ErrorCodeKind::HResult, 0x1u, "", "error 0x00000001"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(word_system_error(c.kind, c.code, c.system_text), c.expected);
  }
}

}  // namespace
}  // namespace tovima::sys
