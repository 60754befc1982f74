/*
 * Checks is_item_id against a table of texts: exactly sixteen digits from 0-9 and a-f pass, and
 * each rejected text breaks the length, the alphabet or the letter case.
 */
#include "model/entry.h"

#include <string>

#include <gtest/gtest.h>

namespace tovima::model {
namespace {

TEST(IsItemId, TakesSixteenLowerCaseHexadecimalDigitsOnly) {
  struct Case {
    const char* name;
    std::string text;
    bool id;
  };
  // Several rejected texts are sixteen bytes long, so a length check alone is not enough; the NUL
  // case states its size because a plain literal would stop at fifteen.
  const Case cases[] = {
      {"every digit", "0123456789abcdef", true},
      {"the empty key's identifier", "cbf29ce484222325", true},
      {"upper-case digits", "0123456789ABCDEF", false},
      {"fifteen digits", "0123456789abcde", false},
      {"seventeen digits", "0123456789abcdef0", false},
      {"empty", "", false},
      {"a letter past f", "0123456789abcdeg", false},
      {"a path of sixteen bytes", "../../Desktop/xx", false},
      {"a separator", "01234567\\9abcdef", false},
      {"a NUL byte", std::string("0123456789abcde\0", 16), false},
      {"a blank", "0123456789abcde ", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_item_id(c.text), c.id);
  }
}

}  // namespace
}  // namespace tovima::model
