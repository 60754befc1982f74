// set_settings against the real Windows framework: global shortcuts registered with
// Windows and pressed through the keyboard input queue, a real "settings.json" and the
// start-with-Windows Run value (in a registry sandbox).
#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/commands/set_settings.h"
#include "app/launcher/launcher_window.h"
#include "app/launcher/shortcuts.h"
#include "desktop/framework/app_win.h"
#include "support/message_pump_win.h"
#include "support/registry_sandbox.h"
#include "support/temp_dir.h"
#include "sys/registry.h"

namespace tovima::app {
namespace {

using test_support::pump_until;

// Ctrl+Alt+Shift with a function key: combinations nothing else on a test desktop uses.
// Each test takes keys of its own, since tests run side by side on one desktop.
std::string combination(int function_key) { return "Ctrl+Alt+Shift+F" + std::to_string(function_key); }
WORD virtual_key_of(int function_key) { return static_cast<WORD>(VK_F1 + function_key - 1); }

INPUT key_input(WORD key, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = key;
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

// Presses Ctrl+Alt+Shift and the function key as a user would, through the input queue
// where Windows matches global shortcuts.
bool press_ctrl_alt_shift(WORD key) {
  std::vector<INPUT> inputs;
  for (WORD modifier : {VK_CONTROL, VK_MENU, VK_SHIFT}) inputs.push_back(key_input(modifier, false));
  inputs.push_back(key_input(key, false));
  inputs.push_back(key_input(key, true));
  for (WORD modifier : {VK_SHIFT, VK_MENU, VK_CONTROL}) inputs.push_back(key_input(modifier, true));
  return ::SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT)) == inputs.size();
}

desktop::AppHooks test_hooks(const char* identifier) {
  desktop::AppHooks hooks;
  hooks.identifier = identifier;
  return hooks;
}

class SetSettingsWin : public testing::Test {
 protected:
  // The program starts with F<first> as its main shortcut and F<first + 1> as the alternate.
  void start(int first) {
    app_.set_autostart_entry({test_support::RegistrySandbox::root(), registry_.path("Run"),
                              registry_.path("Approved"), "Tovima", "\"C:\\Tovima\\tovima.exe\""});
    desktop::WindowDeclaration main;
    main.label = std::string(main_label);
    main.width = 400;
    main.height = 100;
    main.visible = false;
    ASSERT_TRUE(app_.create_window(main).ok());

    base::Settings initial;
    initial.hotkey = combination(first);
    initial.hotkey_alt = combination(first + 1);
    state_ = std::make_shared<AppState>(initial, search::prepare_search_items({}), model::Usage{});
    ASSERT_EQ(register_hotkeys(app_, state_, initial), std::nullopt);

    effects_.save = [this](const base::Settings& settings) { base::save_settings_to(settings_file(), settings); };
  }

  std::filesystem::path settings_file() const { return data_.path() / "settings.json"; }
  std::optional<std::string> run_value() const {
    return sys::read_string_value(test_support::RegistrySandbox::root(), registry_.path("Run"), "Tovima");
  }

  // Presses Ctrl+Alt+Shift+F<n> and reports whether the launcher changed visibility.
  // Keys that tests beside this one press on the same desktop can mix with ours: when
  // nothing happened, press again, a few times.
  bool toggles_launcher(int function_key) {
    const std::optional<bool> before = app_.is_visible(main_label);
    if (!before) return false;
    const auto toggled = [&] { return app_.is_visible(main_label) == !*before; };
    for (int attempt = 0; attempt < 3 && !toggled(); ++attempt) {
      if (!press_ctrl_alt_shift(virtual_key_of(function_key))) return false;
      pump_until(toggled, 3000);
    }
    return toggled();
  }

  test_support::RegistrySandbox registry_;
  test_support::TempDir data_;
  desktop::WinApp app_{test_hooks("tovima-set-settings-test"), "TovimaTest"};
  desktop::WinApp other_program_{test_hooks("tovima-set-settings-other"), "TovimaOther"};
  SharedAppState state_;
  SetSettingsEffects effects_;
};

TEST_F(SetSettingsWin, AShortcutHeldByAnotherProgramIsRefusedAndTheOldOnesStillWork) {
  ASSERT_NO_FATAL_FAILURE(start(6));
  ASSERT_TRUE(other_program_.register_shortcut(*desktop::parse_shortcut(combination(8)), {}).ok());
  base::Settings next = state_->settings.copy();
  next.hotkey = combination(8);
  next.autostart = true;

  const desktop::CommandReply reply = set_settings_command(app_, state_, next, effects_);
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.error, "Could not register Ctrl+Alt+Shift+F8: HotKey already registered: Ctrl+Alt+Shift+F8");
  EXPECT_FALSE(std::filesystem::exists(settings_file()));
  EXPECT_EQ(run_value(), std::nullopt);
  EXPECT_EQ(state_->settings.read()->hotkey, combination(6));

  EXPECT_TRUE(toggles_launcher(6)) << "the old main shortcut";
  EXPECT_TRUE(toggles_launcher(7)) << "the old alternate shortcut";
}

TEST_F(SetSettingsWin, ANewShortcutReplacesTheOldOnesAndTheFileAndRunValueFollow) {
  ASSERT_NO_FATAL_FAILURE(start(13));
  base::Settings next = state_->settings.copy();
  next.hotkey = combination(15);
  next.hotkey_alt = std::nullopt;
  next.autostart = true;
  ASSERT_TRUE(set_settings_command(app_, state_, next, effects_).ok);

  EXPECT_EQ(base::load_settings_from(settings_file()).hotkey, combination(15));
  EXPECT_EQ(run_value(), "\"C:\\Tovima\\tovima.exe\"");
  EXPECT_TRUE(toggles_launcher(15));
  // The old combinations are free again: another program may take them.
  EXPECT_TRUE(other_program_.register_shortcut(*desktop::parse_shortcut(combination(13)), {}).ok());
  EXPECT_TRUE(other_program_.register_shortcut(*desktop::parse_shortcut(combination(14)), {}).ok());

  next.autostart = false;
  ASSERT_TRUE(set_settings_command(app_, state_, next, effects_).ok);
  EXPECT_EQ(run_value(), std::nullopt);
  EXPECT_FALSE(base::load_settings_from(settings_file()).autostart);
}

}  // namespace
}  // namespace tovima::app
