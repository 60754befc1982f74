/*
 * Checks two decisions about a settings record: compare_settings tells which parts of the program
 * a new record affects, and settings_refusal tells whether the record is unacceptable and with
 * which message. Both are driven by tables of records that differ from the default in the named
 * respect, and no state is carried from case to case. The two treat shortcut text differently: the
 * comparison is exact, while the refusal ignores outer blanks and ASCII letter case.
 */
#include "app/commands/settings_changes.h"

#include <gtest/gtest.h>

namespace tovima::app {
namespace {

using base::Language;

// "auto" as a Windows with the given locale language resolves it.
LanguageResolver windows_in(Language windows_language) {
  // Captures the language by value, so the returned resolver stays valid after this function ends.
  // An explicit language passes through unchanged.
  return [windows_language](Language setting) {
    return setting == Language::Auto ? windows_language : setting;
  };
}

// Starts from a default record each time, the same one the comparison uses as its old side.
template <typename Change>
base::Settings changed(Change change) {
  base::Settings settings;
  change(settings);
  return settings;
}

TEST(SettingsChanges, ComparesTextsExactlyAndLanguagesAsResolved) {
  struct Case {
    const char* name;
    base::Settings next;  // compared with the default record
    Language windows_language;
    SettingsChanges expected;
  };
  using S = base::Settings;
  // A new main shortcut sets two flags because the menu displays it; an alternate sets one. An
  // absent alternate and an empty one count as different. Each case names just the flags it
  // expects to be set.
  const Case cases[] = {
      {"identical", S{}, Language::En, {}},
      {"main in lower case", changed([](S& s) { s.hotkey = "alt+space"; }), Language::En,
       {.shortcuts = true, .tray_menu = true}},
      {"main with a leading blank", changed([](S& s) { s.hotkey = " Alt+Space"; }), Language::En,
       {.shortcuts = true, .tray_menu = true}},
      {"alternate from absent to empty", changed([](S& s) { s.hotkey_alt = ""; }), Language::En,
       {.shortcuts = true}},
      {"alternate added", changed([](S& s) { s.hotkey_alt = "Ctrl+K"; }), Language::En,
       {.shortcuts = true}},
      {"autostart", changed([](S& s) { s.autostart = true; }), Language::En, {.autostart = true}},
      {"one source off", changed([](S& s) { s.sources.settings_pages = false; }), Language::En,
       {.sources = true}},
      {"auto to glass", changed([](S& s) { s.chrome = base::Chrome::Glass; }), Language::En,
       {.chrome = true}},
      {"auto to pt-br on a Portuguese Windows", changed([](S& s) { s.language = Language::PtBr; }),
       Language::PtBr, {}},
      {"auto to en on a Portuguese Windows", changed([](S& s) { s.language = Language::En; }),
       Language::PtBr, {.tray_menu = true}},
      {"auto to en on an English Windows", changed([](S& s) { s.language = Language::En; }),
       Language::En, {}},
      {"results and accent touch nothing", changed([](S& s) {
         s.max_results = 12;
         s.accent = "#4c9dff";
       }),
       Language::En, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The flags are checked one by one, so a failure names the one that is wrong. A flag added to
    // SettingsChanges needs its own line here to be tested.
    const SettingsChanges got = compare_settings(base::Settings{}, c.next, windows_in(c.windows_language));
    EXPECT_EQ(got.shortcuts, c.expected.shortcuts);
    EXPECT_EQ(got.autostart, c.expected.autostart);
    EXPECT_EQ(got.sources, c.expected.sources);
    EXPECT_EQ(got.chrome, c.expected.chrome);
    EXPECT_EQ(got.tray_menu, c.expected.tray_menu);
  }
}

TEST(SettingsChanges, AlternateShortcutsDifferWhenTheirTextsDo) {
  base::Settings old;
  old.hotkey_alt = "Ctrl+K";
  base::Settings next = old;
  // Same combination in another case: enough to register again, although the refusal check would
  // treat the two spellings as equal.
  next.hotkey_alt = "ctrl+k";
  EXPECT_TRUE(compare_settings(old, next, windows_in(Language::En)).shortcuts);
  next.hotkey_alt = std::nullopt;
  EXPECT_TRUE(compare_settings(old, next, windows_in(Language::En)).shortcuts);
  // Back to the old text, which shows that the earlier results came from the text alone.
  next.hotkey_alt = "Ctrl+K";
  EXPECT_FALSE(compare_settings(old, next, windows_in(Language::En)).shortcuts);
}

TEST(SettingsChanges, RefusesNoSourceAndAnAlternateThatRepeatsTheMain) {
  using base::MessageId;
  using S = base::Settings;
  const auto all_off = [](S& s) { s.sources = {false, false, false, false, false}; };
  struct Case {
    const char* name;
    base::Settings next;
    std::optional<MessageId> expected;
  };
  // An alternate that is empty once trimmed counts as none. Only outer blanks are trimmed, so "Alt
  // + Space" is not seen as a repeat of "Alt+Space".
  const Case cases[] = {
      {"defaults", S{}, std::nullopt},
      {"every source off", changed(all_off), MessageId::NeedOneSource},
      {"only the last source on", changed([&](S& s) {
         all_off(s);
         s.sources.settings_pages = true;
       }),
       std::nullopt},
      {"alternate spells the main between blanks", changed([](S& s) { s.hotkey_alt = " alt+SPACE\t"; }),
       MessageId::AltEqualsMain},
      {"main between blanks too", changed([](S& s) {
         // The literal is split because a hex escape takes in every hex digit that follows:
         // joined, the C of "Ctrl" would become part of the second escape.
         s.hotkey = "\xC2\xA0" "Ctrl+K ";  // a no-break space is white space as well
         s.hotkey_alt = "CTRL+K";
       }),
       MessageId::AltEqualsMain},
      {"alternate empty", changed([](S& s) { s.hotkey_alt = ""; }), std::nullopt},
      {"alternate blank", changed([](S& s) { s.hotkey_alt = "   "; }), std::nullopt},
      {"alternate different", changed([](S& s) { s.hotkey_alt = "Ctrl+Space"; }), std::nullopt},
      {"same letters, other spacing inside", changed([](S& s) { s.hotkey_alt = "Alt + Space"; }),
       std::nullopt},
      {"non-ASCII letters compared exactly", changed([](S& s) {
         // The two letters differ only in case, but case is ignored for ASCII alone, so the texts
         // stay different and the record is accepted.
         s.hotkey = "Alt+\xC3\x89";     // É
         s.hotkey_alt = "Alt+\xC3\xA9";  // é
       }),
       std::nullopt},
      {"no source is checked first", changed([&](S& s) {
         // Both refusals apply here, since the default main shortcut is "Alt+Space"; the result
         // fixes which one is reported.
         all_off(s);
         s.hotkey_alt = "Alt+Space";
       }),
       MessageId::NeedOneSource},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(settings_refusal(c.next), c.expected);
  }
}

}  // namespace
}  // namespace tovima::app
