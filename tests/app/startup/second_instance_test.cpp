/*
 * Checks that handling a second launch flips the visibility of the window labelled "main" and
 * takes nothing from the arguments or the folder it is given: the hidden window is shown by the
 * first call and hidden by the second.
 */
#include "app/startup/second_instance.h"

#include <gtest/gtest.h>

#include "support/fake_app.h"

namespace {

using tovima::test_support::FakeApp;

TEST(OnSecondInstance, TogglesTheLauncherWhateverTheArguments) {
  FakeApp app;
  tovima::desktop::WindowDeclaration main;
  main.label = "main";
  main.visible = false;
  app.add_window(main);
  app.set_monitors({{{0, 0}, {1920, 1080}, 1.0}});
  app.set_cursor(tovima::desktop::CursorPoint{100, 100});
  tovima::app::AppState state({}, tovima::search::prepare_search_items({}), {});

  tovima::app::on_second_instance(app, state, {"C:\\Tovima\\tovima.exe", "--probe"}, "C:\\elsewhere");
  EXPECT_EQ(app.is_visible("main"), true);
  tovima::app::on_second_instance(app, state, {}, "");
  EXPECT_EQ(app.is_visible("main"), false);
}

}  // namespace
