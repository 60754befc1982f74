/*
 * Feeds tables of text to the shortcut functions and compares the results with literal
 * expectations. Parsing is checked through a round trip: the text becomes a Shortcut, and
 * shortcut_text turns that back into the one canonical spelling. Rejected text gives an empty
 * optional. The key names a shortcut holds are then checked on their own against Windows
 * virtual-key codes, where a parsable key such as F25 may have none.
 */
#include "desktop/framework/shortcut.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tovima::desktop {
namespace {

// One input with its expected spelling after parsing and writing back; the name appears in the
// trace of a failing row.
struct ParseCase {
  const char* name;
  const char* text;
  std::optional<std::string> canonical;  // nothing: not a valid combination
};

TEST(ParseShortcut, AcceptsWhatTheSettingsPageWritesAndRejectsTheRest) {
  const ParseCase cases[] = {
      {"default", "Alt+Space", "Alt+Space"},
      {"every modifier in order", "Ctrl+Alt+Shift+Super+Space", "Ctrl+Alt+Shift+Super+Space"},
      {"modifiers out of order are put in order", "Super+Shift+Ctrl+K", "Ctrl+Shift+Super+K"},
      {"case and blanks do not matter", "  alt + SPACE ", "Alt+Space"},
      {"lower-case letter", "ctrl+k", "Ctrl+K"},
      {"digit", "Ctrl+7", "Ctrl+7"},
      {"function key alone", "F9", "F9"},
      {"F24 is the last with a key code", "Shift+F24", "Shift+F24"},
      {"F99 as the page writes it", "Alt+F99", "Alt+F99"},
      {"punctuation names", "Ctrl+Backquote", "Ctrl+Backquote"},
      {"comma as a name", "Ctrl+Comma", "Ctrl+Comma"},
      {"arrow", "Super+left", "Super+Left"},
      {"empty", "", std::nullopt},
      {"blank", "   ", std::nullopt},
      {"modifier alone", "Ctrl", std::nullopt},
      {"trailing plus", "Ctrl+", std::nullopt},
      {"plus alone after Ctrl", "Ctrl++", std::nullopt},
      {"two main keys", "Ctrl+A+B", std::nullopt},
      {"repeated modifier", "Alt+Alt+Space", std::nullopt},
      {"unknown modifier", "Hyper+Space", std::nullopt},
      {"unknown key", "Alt+Spacebar", std::nullopt},
      {"F0", "Alt+F0", std::nullopt},
      {"F100", "Alt+F100", std::nullopt},
      {"leading zero", "Alt+F01", std::nullopt},
      {"arrow as the code name", "Alt+ArrowUp", std::nullopt},
      {"punctuation character", "Ctrl+,", std::nullopt},
      {"non-ASCII letter", "Alt+\xC3\xA7", std::nullopt},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Shortcut> parsed = parse_shortcut(c.text);
    // A fatal check: the first row accepted or rejected wrongly ends the test, so the canonical
    // value is read below only when both sides have one.
    ASSERT_EQ(parsed.has_value(), c.canonical.has_value());
    if (parsed) {
      EXPECT_EQ(shortcut_text(*parsed), *c.canonical);
    }
  }
}

TEST(ParseShortcut, KeepsModifierBitsAndKeyApart) {
  const std::optional<Shortcut> parsed = parse_shortcut("Ctrl+Shift+F5");
  ASSERT_TRUE(parsed);
  // Equality on the whole mask, so a stray Alt or Super bit would fail as well.
  EXPECT_EQ(parsed->modifiers, kCtrl | kShift);
  EXPECT_EQ(parsed->key, "F5");
}

TEST(VirtualKeyCode, MatchesTheWindowsCodes) {
  // Values from the Windows virtual-key code table.
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"A", 0x41},         {"Z", 0x5A},         {"0", 0x30},     {"9", 0x39},
      {"F1", 0x70},        {"F12", 0x7B},       {"F24", 0x87},   {"F25", 0},
      {"F99", 0},          {"Space", 0x20},     {"Enter", 0x0D}, {"Tab", 0x09},
      {"Home", 0x24},      {"End", 0x23},       {"Insert", 0x2D}, {"Delete", 0x2E},
      {"Backquote", 0xC0}, {"Minus", 0xBD},     {"Equal", 0xBB}, {"Backslash", 0xDC},
      {"Semicolon", 0xBA}, {"Quote", 0xDE},     {"Comma", 0xBC}, {"Period", 0xBE},
      {"Slash", 0xBF},     {"Up", 0x26},        {"Down", 0x28},  {"Left", 0x25},
      {"Right", 0x27},     {"Nothing", 0},
  };
  for (const auto& [key, code] : cases) {
    SCOPED_TRACE(key);
    // 0 stands for a key without a code, whether it parses as F25 and F99 do or is no key name at
    // all. Function keys run on from 0x70, so F24 is 0x70 + 23 = 0x87.
    EXPECT_EQ(virtual_key_code(key), code);
  }
}

}  // namespace
}  // namespace tovima::desktop
