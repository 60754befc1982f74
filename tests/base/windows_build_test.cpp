/*
 * Checks, one named row per input, that build number text converts to an unsigned 32-bit value,
 * and that text which is not a plain decimal number in range gives 0.
 */
#include "base/windows_build.h"

#include <gtest/gtest.h>

namespace {

using tovima::base::parse_build_number;

TEST(WindowsBuild, ParseBuildNumber) {
  struct Case {
    const char* name;
    const char* text;
    std::uint32_t expected;
  };
  // The limit is 2^32 - 1. Eleven nines would wrap to 1215752191 in 32 bits, so that row tells a
  // real range check from silent overflow.
  const Case cases[] = {
      {"plain", "22631", 22631},
      {"one leading plus", "+22631", 22631},
      {"zero", "0", 0},
      {"leading zeros", "0019045", 19045},
      {"largest", "4294967295", 4294967295u},
      {"one above largest", "4294967296", 0},
      {"eleven nines", "99999999999", 0},
      {"very long run of digits", "184467440737095516161844674407370955161", 0},
      {"trailing blank", "22631 ", 0},
      {"leading blank", " 22631", 0},
      {"minus and digits", "-1", 0},
      {"empty", "", 0},
      {"lone plus", "+", 0},
      {"lone minus", "-", 0},
      {"two pluses", "++22631", 0},
      {"dotted", "22631.1", 0},
      {"hexadecimal", "0x4F", 0},
      {"full-width digits", "\xEF\xBC\x92\xEF\xBC\x92", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parse_build_number(c.text), c.expected);
  }
}

}  // namespace
