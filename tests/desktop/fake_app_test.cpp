// The recording fake stands in for the framework in the shell's tests, so it must behave
// as the framework promises (app.h); these tests hold it to that.
#include "support/fake_app.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

namespace tovima::test_support {
namespace {

using desktop::PhysicalPosition;
using desktop::PhysicalSize;
using desktop::ShortcutState;
using desktop::WindowEventKind;
using testing::ElementsAre;

// Starts hidden so that a later show makes a visible change of state.
desktop::WindowDeclaration hidden_window(const char* label) {
  desktop::WindowDeclaration declaration;
  declaration.label = label;
  declaration.width = 600;
  declaration.height = 480;
  declaration.visible = false;
  return declaration;
}

// Dereferences the parse result unchecked, so the text must be one that parse_shortcut accepts.
desktop::Shortcut shortcut(const char* text) { return *desktop::parse_shortcut(text); }

TEST(FakeApp, RecordsWindowOperationsAndKeepsTheirState) {
  FakeApp app;
  ASSERT_TRUE(app.create_window(hidden_window("settings")));
  // Compared with false rather than negated, because an unknown window gives an empty optional,
  // which is a different answer.
  EXPECT_EQ(app.is_visible("settings"), false);
  EXPECT_TRUE(app.show("settings"));
  EXPECT_TRUE(app.set_focus("settings"));
  EXPECT_TRUE(app.set_size("settings", {792, 226}));
  // Positions are signed: a window on a monitor left of the primary one has a negative x.
  EXPECT_TRUE(app.set_position("settings", {-564, 455}));

  EXPECT_EQ(app.is_visible("settings"), true);
  EXPECT_EQ(app.inner_size("settings"), (PhysicalSize{792, 226}));
  EXPECT_EQ(app.outer_position("settings"), (PhysicalPosition{-564, 455}));
  EXPECT_TRUE(app.window("settings")->focused);
  // Only the operations that change something are logged; the is_visible, inner_size and
  // outer_position queries made above leave no entry.
  EXPECT_THAT(app.calls(), ElementsAre("create_window settings", "show settings",
                                       "set_focus settings", "set_size settings 792x226",
                                       "set_position settings -564,455"));

  EXPECT_FALSE(app.create_window(hidden_window("settings"))) << "labels are unique";
  EXPECT_FALSE(app.show("missing"));
  EXPECT_EQ(app.is_visible("missing"), std::nullopt);
  EXPECT_EQ(app.native_handle("missing"), std::nullopt);
  EXPECT_NE(app.native_handle("settings"), std::nullopt);
}

TEST(FakeApp, CloseRequestReachesTheHandlerWhichMayPreventIt) {
  FakeApp app;
  app.add_window(hidden_window("main"));
  app.add_window(hidden_window("settings"));
  std::vector<std::string> seen;
  app.set_window_event_handler([&](desktop::App&, const std::string& label, desktop::WindowEvent& event) {
    seen.push_back(label);
    // Only main's request is prevented, so settings shows the default outcome, in which the window
    // goes away.
    if (label == "main" && event.kind == WindowEventKind::CloseRequested) event.prevent_close();
  });

  // Asking to close succeeds even when the handler prevents it; whether the window is gone has to
  // be read from window_exists.
  EXPECT_TRUE(app.close("main"));
  EXPECT_TRUE(app.close("settings"));
  EXPECT_THAT(seen, ElementsAre("main", "settings"));
  EXPECT_TRUE(app.window_exists("main"));
  EXPECT_FALSE(app.window_exists("settings"));
}

TEST(FakeApp, PostedJobsWaitForTheTestAndStopWithTheLoop) {
  FakeApp app;
  std::vector<int> order;
  // The first job posts another while it runs. That one goes behind the second job already
  // waiting, giving 1, 2, 3, and run_posted keeps draining until it is done too, hence its count
  // of 3.
  EXPECT_TRUE(app.post([&] {
    order.push_back(1);
    app.post([&] { order.push_back(3); });
  }));
  EXPECT_TRUE(app.post([&] { order.push_back(2); }));
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(app.run_posted(), 3u);
  EXPECT_THAT(order, ElementsAre(1, 2, 3));

  int ran_on_main = 0;
  // Unlike post, this needs no run_posted: the job has run by the time the thread is joined.
  std::thread([&] { EXPECT_TRUE(app.run_on_main_thread([&] { ++ran_on_main; })); }).join();
  EXPECT_EQ(ran_on_main, 1);
  EXPECT_EQ(desktop::call_on_main_thread(app, [] { return 42; }), 42);

  // Once the loop has ended, jobs are refused and not queued. The counter stays at 1, and
  // call_on_main_thread returns an empty optional in place of 42.
  app.end_loop();
  EXPECT_FALSE(app.post([] {}));
  EXPECT_FALSE(app.run_on_main_thread([&] { ++ran_on_main; }));
  EXPECT_EQ(ran_on_main, 1);
  EXPECT_EQ(desktop::call_on_main_thread(app, [] { return 42; }), std::nullopt);
  EXPECT_FALSE(app.request_exit(0));
}

TEST(FakeApp, ShortcutsFailWithTheRegistrarsTexts) {
  FakeApp app;
  int presses = 0;
  const auto count = [&](desktop::App&, const desktop::Shortcut&, ShortcutState state) {
    if (state == ShortcutState::Pressed) ++presses;
  };
  // Marks the combination as held already, so registering it later fails with the same text as a
  // duplicate of the app's own.
  app.take_shortcut(shortcut("Ctrl+Alt+K"));

  EXPECT_TRUE(app.register_shortcut(shortcut("alt+space"), count));
  // Letter case makes no difference: "alt+space" above is the same combination, and the error
  // shows its normalised spelling.
  EXPECT_EQ(app.register_shortcut(shortcut("Alt+Space"), count).error(),
            "HotKey already registered: Alt+Space");
  EXPECT_EQ(app.register_shortcut(shortcut("Ctrl+Alt+K"), count).error(),
            "HotKey already registered: Ctrl+Alt+K");
  // F30 parses, since shortcut() dereferences the result, and fails only at registration for want
  // of a key code.
  EXPECT_EQ(app.register_shortcut(shortcut("Alt+F30"), count).error(),
            "Unable to register hotkey: Unknown VKCode for F30");

  app.press_shortcut(shortcut("Alt+Space"));
  // The release reaches the same handler, which counts presses only, so the total stays at 1.
  app.press_shortcut(shortcut("Alt+Space"), ShortcutState::Released);
  EXPECT_EQ(presses, 1);

  EXPECT_TRUE(app.unregister_all_shortcuts());
  app.press_shortcut(shortcut("Alt+Space"));
  EXPECT_EQ(presses, 1);
  EXPECT_TRUE(app.shortcuts().empty());
}

TEST(FakeApp, ScriptedFailuresAndMonitors) {
  FakeApp app;
  app.add_window(hidden_window("main"));
  // Scripts the error for the operation named "show". A scripted failure must also leave the state
  // alone, so the window stays hidden.
  app.fail("show", "no luck");
  EXPECT_EQ(app.show("main").error(), "no luck");
  EXPECT_EQ(app.is_visible("main"), false);

  // The monitors meet at x = 0 and their right edges are exclusive: left covers -1920 to -1 and
  // right covers 0 to 2559, so 2560 lies on neither.
  const desktop::Monitor left{{-1920, 0}, {1920, 1080}, 1.0};
  const desktop::Monitor right{{0, 0}, {2560, 1440}, 1.5};
  app.set_monitors({left, right});
  EXPECT_EQ(app.monitor_at({-1, 10}), left);
  EXPECT_EQ(app.monitor_at({0, 10}), right);
  EXPECT_EQ(app.monitor_at({2560, 10}), std::nullopt);
  EXPECT_EQ(app.monitor_of("main"), right);
}

TEST(FakeApp, TrayIconEventsReachTheirHandlersAndTheMenuIsReplaced) {
  FakeApp app;
  std::vector<std::string> chosen;
  int left_ups = 0;
  desktop::TrayIconDeclaration icon;
  icon.id = "tovima";
  icon.menu = {*desktop::make_text_item("open", "Open", true, "Alt+Space")};
  icon.on_menu = [&](desktop::App&, const std::string& item) { chosen.push_back(item); };
  icon.on_icon_event = [&](desktop::App&, const desktop::TrayIconEvent& event) {
    // Counts only events equal to a default-constructed one, which is what the empty braces passed
    // to click_tray_icon below produce.
    if (event == desktop::TrayIconEvent{}) ++left_ups;
  };
  ASSERT_TRUE(app.create_tray_icon(icon));
  EXPECT_FALSE(app.create_tray_icon(icon)) << "identifiers are unique";

  app.choose_menu_item("tovima", "open");
  app.click_tray_icon("tovima", {});
  EXPECT_THAT(chosen, ElementsAre("open"));
  EXPECT_EQ(left_ups, 1);

  EXPECT_TRUE(app.set_tray_menu("tovima", {desktop::MenuItem::separator()}));
  // One item before and one after: the new menu replaces the old, where appending would have given
  // two.
  EXPECT_EQ(app.tray_icon("tovima")->menu.size(), 1u);
  EXPECT_FALSE(app.set_tray_menu("other", {}));
}

}  // namespace
}  // namespace tovima::test_support
