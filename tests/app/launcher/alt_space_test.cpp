/*
 * Checks the text built from Alt+Space key data: the combination's name from a bit mask, and the
 * trace line with its outcome.
 */
#include "app/launcher/alt_space.h"

#include <gtest/gtest.h>

namespace tovima::app {
namespace {

// Bits 1, 2 and 4 add Ctrl, Shift and Super; 7 is 1 + 2 + 4, and bit 8 is ignored.
TEST(AltSpace, CombinationListsHeldModifiersInShortcutOrder) {
  struct Case {
    std::uint32_t bits;
    const char* expected;
  };
  const Case cases[] = {
      {0, "Alt+Space"},
      {1, "Ctrl+Alt+Space"},
      {2, "Alt+Shift+Space"},
      {4, "Alt+Super+Space"},
      {1 | 4, "Ctrl+Alt+Super+Space"},
      {7, "Ctrl+Alt+Shift+Super+Space"},
      {8, "Alt+Space"},  // not a modifier bit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    EXPECT_EQ(alt_space_combination(c.bits), c.expected);
  }
}

TEST(AltSpace, TraceLinesWriteNumbersAsPrefixedLowerCaseHex) {
  EXPECT_EQ(keymenu_trace_message(0x20, true, true),
            "SC_KEYMENU lparam=0x20 espa\xC3\xA7o=true -> atalho");
  EXPECT_EQ(keymenu_trace_message(0, false, false),
            "SC_KEYMENU lparam=0x0 espa\xC3\xA7o=false -> ignorado");
}

}  // namespace
}  // namespace tovima::app
