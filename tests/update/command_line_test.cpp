#include "update/command_line.h"

#include <gtest/gtest.h>

namespace tovima::update {
namespace {

// Expected forms worked out by hand from the CommandLineToArgvW rules: 2n backslashes and a
// quote give n backslashes and end the quoting; 2n+1 and a quote give n and a literal quote.
TEST(CommandLine, QuotesOnlyWhatNeedsIt) {
  struct Case {
    const char* argument;
    const char* written;
  };
  const Case cases[] = {
      {"/VERYSILENT", "/VERYSILENT"},
      {"", "\"\""},
      {"C:\\Program Files\\x", "\"C:\\Program Files\\x\""},
      {"a\"b", "\"a\\\"b\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},
      {"dir with space\\", "\"dir with space\\\\\""},
      {"no\\space\\", "no\\space\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(quote_windows_argument(c.argument), c.written);
  }
  EXPECT_EQ(windows_command_line({"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART"}),
            "/VERYSILENT /SUPPRESSMSGBOXES /NORESTART");
}

}  // namespace
}  // namespace tovima::update
