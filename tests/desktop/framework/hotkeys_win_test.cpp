// The registrar's refusals, and presses delivered as WM_HOTKEY, are held with the other
// framework behaviours in support/app_contract.h; here a real key press on the display.
#include "desktop/framework/app_win.h"

#include <gtest/gtest.h>

#include "support/message_pump_win.h"

namespace tovima::desktop {
namespace {

using test_support::pump_until;

Shortcut shortcut(const char* text) { return *parse_shortcut(text); }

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
