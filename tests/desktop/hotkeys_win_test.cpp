#include "desktop/app_win.h"

#include <gtest/gtest.h>

#include "support/message_pump_win.h"

namespace tovima::desktop {
namespace {

using test_support::pump_until;

Shortcut shortcut(const char* text) { return *parse_shortcut(text); }

TEST(HotkeyRegistrar, RefusesWhatWindowsRefusesWithTheRegistrarsTexts) {
  WinApp app(AppHooks{}, "TovimaTest");
  const ShortcutHandler ignore = [](App&, const Shortcut&, ShortcutState) {};

  ASSERT_TRUE(app.register_shortcut(shortcut("Ctrl+Alt+Shift+F11"), ignore));
  EXPECT_EQ(app.register_shortcut(shortcut("ctrl+shift+alt+f11"), ignore).error(),
            "HotKey already registered: Ctrl+Alt+Shift+F11");
  EXPECT_EQ(app.register_shortcut(shortcut("Alt+F25"), ignore).error(),
            "Unable to register hotkey: Unknown VKCode for F25");

  // Another program holding the combination is refused the same way.
  ASSERT_TRUE(::RegisterHotKey(nullptr, 0x7001, MOD_CONTROL | MOD_ALT | MOD_NOREPEAT, VK_F12));
  EXPECT_EQ(app.register_shortcut(shortcut("Ctrl+Alt+F12"), ignore).error(),
            "HotKey already registered: Ctrl+Alt+F12");
  ::UnregisterHotKey(nullptr, 0x7001);

  EXPECT_TRUE(app.unregister_shortcut(shortcut("Ctrl+Alt+Shift+F11")));
  EXPECT_FALSE(app.unregister_shortcut(shortcut("Ctrl+Alt+Shift+F11"))) << "no longer registered";
  EXPECT_TRUE(app.register_shortcut(shortcut("Ctrl+Alt+Shift+F11"), ignore)) << "free again";
  EXPECT_TRUE(app.register_shortcut(shortcut("Ctrl+Alt+Shift+F10"), ignore));
  EXPECT_TRUE(app.unregister_all_shortcuts());
  EXPECT_TRUE(app.register_shortcut(shortcut("Ctrl+Alt+Shift+F11"), ignore));
  EXPECT_TRUE(app.register_shortcut(shortcut("Ctrl+Alt+Shift+F10"), ignore));
}

// Wine hears keys only through one of its own windows: ours takes the focus on the virtual
// display, then xdotool presses Alt+Space there.
TEST(HotkeyRegistrar, AltSpacePressedOnTheDisplayReachesTheHandlerOnTheMainThread) {
  WinApp app(AppHooks{}, "TovimaTest");
  const std::string title = "TovimaHotkey-" + std::to_string(::GetCurrentProcessId());
  WindowDeclaration declaration;
  declaration.label = "main";
  declaration.title = title;
  declaration.width = 300;
  declaration.height = 200;
  ASSERT_TRUE(app.create_window(declaration));

  int presses = 0;
  DWORD handler_thread = 0;
  ASSERT_TRUE(app.register_shortcut(shortcut("Alt+Space"), [&](App&, const Shortcut& pressed, ShortcutState state) {
    EXPECT_EQ(shortcut_text(pressed), "Alt+Space");
    EXPECT_EQ(state, ShortcutState::Pressed);
    handler_thread = ::GetCurrentThreadId();
    ++presses;
  }));
  // Windows of tests running beside this one may take the display's focus between the
  // focus and the key, and then the key reaches no Wine window: press again, a few times.
  const std::wstring press = L"Z:\\usr\\bin\\xdotool search --sync --onlyvisible --name \"^" +
                             std::wstring(title.begin(), title.end()) + L"$\" windowfocus --sync key alt+space";
  for (int attempt = 0; attempt < 4 && presses == 0; ++attempt) {
    ASSERT_TRUE(test_support::start_unix_program(press));
    pump_until([&] { return presses > 0; }, 8000);
  }
  EXPECT_EQ(presses, 1) << "one press, no repeat";
  EXPECT_EQ(handler_thread, ::GetCurrentThreadId());
}

}  // namespace
}  // namespace tovima::desktop
