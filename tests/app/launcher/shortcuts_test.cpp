/*
 * Checks register_hotkeys, which reads the main and alternate hotkeys from the settings and
 * registers them with the app. It returns nullopt on success and otherwise an error text in the
 * interface language. The table tests compare that result with the shortcuts FakeApp holds
 * afterwards, and the last test sends key events through the registered shortcuts and watches the
 * launcher window toggle.
 */
#include "app/launcher/shortcuts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "support/fake_app.h"

namespace tovima::app {
namespace {

using test_support::FakeApp;
using testing::ElementsAre;

SharedAppState make_state() {
  return std::make_shared<AppState>(base::Settings{}, search::prepare_search_items({}),
                                    model::Usage{});
}

// The order FakeApp holds them in is kept, so an expected list checks the order of registration as
// well as the content.
std::vector<std::string> registered(const FakeApp& app) {
  std::vector<std::string> texts;
  for (const auto& entry : app.shortcuts()) texts.push_back(desktop::shortcut_text(entry.shortcut));
  return texts;
}

base::Settings with_hotkeys(std::string main, std::optional<std::string> alternate,
                            base::Language language = base::Language::En) {
  base::Settings settings;
  settings.hotkey = std::move(main);
  settings.hotkey_alt = std::move(alternate);
  settings.language = language;
  return settings;
}

TEST(Shortcuts, RegistersTheTrimmedMainAndAlternateShortcuts) {
  struct Case {
    const char* name;
    base::Settings settings;
    std::vector<std::string> expected;
  };
  // An alternate with nothing left after trimming counts as absent: "   " registers the main alone
  // and gives no error. The no-break space literal is split because the C of Ctrl is a hex digit
  // and would join the escape.
  const Case cases[] = {
      {"blanks around the main", with_hotkeys("  Alt+Space\t", std::nullopt), {"Alt+Space"}},
      {"no-break space trimmed too", with_hotkeys("\xC2\xA0" "Ctrl+K", std::nullopt), {"Ctrl+K"}},
      {"alternate null", with_hotkeys("Alt+Space", std::nullopt), {"Alt+Space"}},
      {"alternate empty", with_hotkeys("Alt+Space", ""), {"Alt+Space"}},
      {"alternate blank", with_hotkeys("Alt+Space", "   "), {"Alt+Space"}},
      {"both", with_hotkeys("Alt+Space", " Ctrl+Shift+F5 "), {"Alt+Space", "Ctrl+Shift+F5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeApp app;
    EXPECT_EQ(register_hotkeys(app, make_state(), c.settings), std::nullopt);
    EXPECT_EQ(registered(app), c.expected);
    // The old shortcuts go first, so registering again after a settings change does not leave the
    // previous hotkey active.
    EXPECT_EQ(app.calls().front(), "unregister_all_shortcuts");
  }
}

TEST(Shortcuts, ErrorsNameTheShortcutInTheInterfaceLanguage) {
  struct Case {
    const char* name;
    base::Settings settings;
    const char* error;
    std::vector<std::string> left_registered;
  };
  // The main comes first and a failure there ends the work: Ctrl+K is valid, yet nothing is
  // registered after Alt+Blorp. A failing alternate does not undo the main. Ctrl+F30 gets through
  // parsing and fails only at registration. In Portuguese the leading words are translated, while
  // the reason after the colon stays in English.
  const Case cases[] = {
      {"unknown key, alternate not tried", with_hotkeys(" Alt+Blorp ", "Ctrl+K"),
       "Invalid shortcut: Alt+Blorp", {}},
      {"empty main", with_hotkeys("", std::nullopt), "Invalid shortcut: ", {}},
      {"taken main", with_hotkeys("Ctrl+Alt+T", std::nullopt),
       "Could not register Ctrl+Alt+T: HotKey already registered: Ctrl+Alt+T", {}},
      {"taken alternate keeps the main", with_hotkeys("Alt+Space", "Ctrl+Alt+T"),
       "Could not register Ctrl+Alt+T: HotKey already registered: Ctrl+Alt+T", {"Alt+Space"}},
      {"key without a Windows code", with_hotkeys("Ctrl+F30", std::nullopt),
       "Could not register Ctrl+F30: Unable to register hotkey: Unknown VKCode for F30", {}},
      {"Portuguese", with_hotkeys("Ctrl+Alt+T", std::nullopt, base::Language::PtBr),
       "N\xC3\xA3o foi poss\xC3\xADvel registrar Ctrl+Alt+T: HotKey already registered: Ctrl+Alt+T",
       {}},
      {"Portuguese invalid", with_hotkeys("Ctrl+", std::nullopt, base::Language::PtBr),
       "Atalho inv\xC3\xA1lido: Ctrl+", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeApp app;
    // Ctrl+Alt+T is taken in every case, but registered() does not list it, so the expected lists
    // hold just what register_hotkeys added.
    app.take_shortcut(*desktop::parse_shortcut("Ctrl+Alt+T"));
    EXPECT_EQ(register_hotkeys(app, make_state(), c.settings), c.error);
    EXPECT_EQ(registered(app), c.left_registered);
  }
}

TEST(Shortcuts, PressTogglesTheLauncherAndReleaseDoesNothing) {
  FakeApp app;
  desktop::WindowDeclaration main;
  main.label = "main";
  main.visible = false;
  app.add_window(main);
  const SharedAppState state = make_state();
  ASSERT_EQ(register_hotkeys(app, state, with_hotkeys("Alt+Space", "Ctrl+K")), std::nullopt);

  const desktop::Shortcut alt_space = *desktop::parse_shortcut("Alt+Space");
  // The release is sent while the launcher is hidden, so a handler that ignored the key state
  // would show it and fail the next check.
  app.press_shortcut(alt_space, desktop::ShortcutState::Released);
  EXPECT_EQ(app.is_visible("main"), false);
  app.press_shortcut(alt_space);
  EXPECT_EQ(app.is_visible("main"), true);
  app.press_shortcut(*desktop::parse_shortcut("Ctrl+K"));  // the alternate toggles too
  EXPECT_EQ(app.is_visible("main"), false);
}

}  // namespace
}  // namespace tovima::app
