/*
 * Checks how the settings window is declared and opened, with FakeApp taking the place of the
 * desktop. open_settings hides the launcher, then creates the window or, if it already exists,
 * shows and focuses it; FakeApp records these calls in order. A failed creation is reported on
 * stderr and leaves no window behind.
 */
#include "app/launcher/settings_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "support/fake_app.h"

namespace tovima::app {
namespace {

using test_support::FakeApp;
using testing::ElementsAre;

TEST(SettingsWindow, DeclarationIsAFixedFramelessHiddenWindowTitledInTheLanguage) {
  const desktop::WindowDeclaration window = settings_window_declaration(base::Language::PtBr);
  EXPECT_EQ(window.label, "settings");
  EXPECT_EQ(window.page, "settings.html");
  // The literal is split before "es" because a hex escape takes in every hex digit after it, so
  // the e would become part of \xB5.
  EXPECT_EQ(window.title, "Configura\xC3\xA7\xC3\xB5" "es do Tovima");
  EXPECT_EQ(window.width, 600);
  EXPECT_EQ(window.height, 480);
  EXPECT_TRUE(window.centered);
  EXPECT_FALSE(window.visible);
  EXPECT_FALSE(window.decorations);
  EXPECT_TRUE(window.transparent);
  EXPECT_FALSE(window.resizable || window.minimizable || window.maximizable || window.shadow);
  EXPECT_TRUE(window.closable && window.focused);
  EXPECT_FALSE(window.always_on_top || window.skip_taskbar);
  EXPECT_EQ(settings_window_declaration(base::Language::En).title, "Tovima Settings");
}

TEST(SettingsWindow, OpeningTwiceMakesOneWindowAndHidesTheLauncherBothTimes) {
  FakeApp app;
  desktop::WindowDeclaration main;
  main.label = "main";
  app.add_window(main);
  app.window("main")->visible = true;
  AppState state(base::Settings{}, search::prepare_search_items({}), model::Usage{});

  open_settings(app, state);
  // Setting the field directly brings the launcher back without adding a recorded call, so the
  // second "hide main" can come only from open_settings.
  app.window("main")->visible = true;
  open_settings(app, state);
  EXPECT_THAT(app.calls(), ElementsAre("hide main", "create_window settings", "hide main",
                                       "show settings", "set_focus settings"));
  EXPECT_EQ(app.is_visible("main"), false);
}

TEST(SettingsWindow, FailedCreationLeavesNoWindow) {
  FakeApp app;
  app.fail("create_window", "no web view");
  AppState state(base::Settings{}, search::prepare_search_items({}), model::Usage{});
  // Capture has to start before the call, or the message would go to the real stderr.
  testing::internal::CaptureStderr();
  open_settings(app, state);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "tovima: n\xC3\xA3o foi poss\xC3\xADvel abrir as configura\xC3\xA7\xC3\xB5" "es: no web view\n");
  EXPECT_FALSE(app.window_exists("settings"));
}

}  // namespace
}  // namespace tovima::app
