// The recording fake stands in for the framework in the shell's tests, so it must behave
// as the framework promises (app.h): the shared table of framework behaviours holds it to
// that (support/app_contract.h, also run against the Windows framework under Wine), and
// the tests below hold what only the fake has, its record and its scripting.
#include "support/fake_app.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/app_contract.h"

namespace tovima::test_support {
namespace {

using desktop::PhysicalPosition;
using desktop::ShortcutState;
using testing::ElementsAre;

// Lets the shared table of behaviours drive the fake through the same interface as a real
// framework. Where Windows would deliver input by itself, the harness calls the fake's scripting
// methods; what was posted runs only when settle_until or run_loop drains the queue.
class FakeAppHarness final : public AppHarness {
 public:
  FakeAppHarness() { fake_.set_window_event_handler(window_event_handler()); }

  desktop::App& app() override { return fake_; }

  // Each round runs the posted jobs, then tests the condition, and only then looks at the clock,
  // so even a timeout of 0 gives the jobs one run and the condition one test.
  bool settle_until(const std::function<bool()>& done, unsigned timeout_ms) override {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (true) {
      fake_.run_posted();
      if (done()) return true;
      if (std::chrono::steady_clock::now() >= deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  // The fake has no loop of its own: posted jobs run here until an exit is requested; the
  // jobs queued before the request still run, as a message queue would deliver them.
  int run_loop() override {
    const bool asked = settle_until([&] { return fake_.exit_code().has_value(); }, 10000);
    fake_.run_posted();
    fake_.end_loop();
    EXPECT_TRUE(asked) << "no exit was requested";
    // Without an exit request within ten seconds the expectation above fails and -1 is returned,
    // so the caller still gets a value.
    return fake_.exit_code().value_or(-1);
  }

  void press(const desktop::Shortcut& shortcut) override { fake_.press_shortcut(shortcut); }
  void hold_elsewhere(const desktop::Shortcut& shortcut) override { fake_.take_shortcut(shortcut); }

  void left_click_tray_icon(std::string_view id) override {
    fake_.click_tray_icon(id, {desktop::TrayIconEvent::Kind::Click, desktop::MouseButton::Left,
                               desktop::ButtonState::Up});
  }

  // Cases name an item by its place in the menu, the fake by its id, so the index is looked up in
  // the icon's current menu. An unknown icon or an index past the end does nothing.
  void choose_menu_item(std::string_view tray_id, std::size_t index) override {
    const std::optional<desktop::TrayIconDeclaration> icon = fake_.tray_icon(tray_id);
    if (icon && index < icon->menu.size()) fake_.choose_menu_item(tray_id, icon->menu[index].id);
  }

  // Gives one string per item, in menu order: a separator is "-", and an accelerator follows the
  // text after a tab, so "Open" with "Alt+O" becomes "Open\tAlt+O". An unknown icon gives nullopt,
  // whereas an icon with an empty menu gives an empty list.
  std::optional<std::vector<std::string>> menu_texts(std::string_view tray_id) override {
    const std::optional<desktop::TrayIconDeclaration> icon = fake_.tray_icon(tray_id);
    if (!icon) return std::nullopt;
    std::vector<std::string> texts;
    for (const desktop::MenuItem& item : icon->menu) {
      if (item.kind == desktop::MenuItem::Kind::Separator) {
        texts.push_back("-");
      } else {
        texts.push_back(item.accelerator.empty() ? item.text : item.text + '\t' + item.accelerator);
      }
    }
    return texts;
  }

  std::vector<SentToPages> sent_to_pages() override {
    std::vector<SentToPages> sent;
    for (const FakeApp::Emitted& emitted : fake_.emitted()) sent.push_back({emitted.event, emitted.payload});
    return sent;
  }

 private:
  FakeApp fake_;
};

class FakeAppContract : public testing::TestWithParam<AppContractCase> {};

TEST_P(FakeAppContract, Holds) {
  // A new harness, and with it a new fake, for each case, so no windows, shortcuts or posted jobs
  // carry over to the next.
  FakeAppHarness harness;
  GetParam().run(harness);
}

// The case's name becomes part of the test's name, so names in the table must be unique and keep
// to letters, digits and underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(, FakeAppContract, testing::ValuesIn(app_contract_cases()),
                         [](const testing::TestParamInfo<AppContractCase>& info) { return info.param.name; });

desktop::WindowDeclaration hidden_window(const char* label) {
  desktop::WindowDeclaration declaration;
  declaration.label = label;
  declaration.width = 600;
  declaration.height = 480;
  declaration.visible = false;
  return declaration;
}

// Dereferences the parse result unchecked, so pass only text that parses.
desktop::Shortcut shortcut(const char* text) { return *desktop::parse_shortcut(text); }

TEST(FakeApp, RecordsEveryChangeInOrderAndKeepsTheFocus) {
  FakeApp app;
  ASSERT_TRUE(app.create_window(hidden_window("settings")));
  ASSERT_TRUE(app.create_window(hidden_window("main")));
  EXPECT_TRUE(app.show("settings"));
  EXPECT_TRUE(app.set_focus("settings"));
  EXPECT_TRUE(app.set_size("settings", {792, 226}));
  EXPECT_TRUE(app.set_position("settings", {-564, 455}));
  EXPECT_TRUE(app.window("settings")->focused);
  EXPECT_EQ(app.outer_position("settings"), (PhysicalPosition{-564, 455})) << "left of the primary monitor";
  EXPECT_TRUE(app.set_focus("main"));
  EXPECT_FALSE(app.window("settings")->focused);
  EXPECT_TRUE(app.window("main")->focused);
  // The list must match exactly: the queries made above, window() and outer_position(), leave no
  // entry.
  EXPECT_THAT(app.calls(), ElementsAre("create_window settings", "create_window main", "show settings",
                                       "set_focus settings", "set_size settings 792x226",
                                       "set_position settings -564,455", "set_focus main"));
}

TEST(FakeApp, PostedJobsWaitForTheTestInOrder) {
  FakeApp app;
  std::vector<int> order;
  EXPECT_TRUE(app.post([&] {
    order.push_back(1);
    app.post([&] { order.push_back(3); });
  }));
  EXPECT_TRUE(app.post([&] { order.push_back(2); }));
  EXPECT_TRUE(order.empty());
  // Two, not three: the job that adds 3 is posted only when the first job runs.
  EXPECT_EQ(app.posted_count(), 2u);
  // Jobs posted during the run are run too, behind those already waiting: 1 posts 3, but 2 was
  // queued before it.
  EXPECT_EQ(app.run_posted(), 3u);
  EXPECT_THAT(order, ElementsAre(1, 2, 3));
}

TEST(FakeApp, TakenShortcutsAndReleasesAreScripted) {
  FakeApp app;
  int presses = 0;
  int releases = 0;
  const auto count = [&](desktop::App&, const desktop::Shortcut&, ShortcutState state) {
    ++(state == ShortcutState::Pressed ? presses : releases);
  };
  // Marks the combination as held by someone else, so registering it below fails although this app
  // never registered it.
  app.take_shortcut(shortcut("Ctrl+Alt+K"));
  EXPECT_TRUE(app.register_shortcut(shortcut("alt+space"), count));
  // The same combination in another letter case counts as a duplicate, and the error spells it in
  // its normal form, not as "alt+space".
  EXPECT_EQ(app.register_shortcut(shortcut("Alt+Space"), count).error(), "HotKey already registered: Alt+Space");
  EXPECT_EQ(app.register_shortcut(shortcut("Ctrl+Alt+K"), count).error(),
            "HotKey already registered: Ctrl+Alt+K");
  // F30 gets through parsing and is refused only at registration.
  EXPECT_EQ(app.register_shortcut(shortcut("Alt+F30"), count).error(),
            "Unable to register hotkey: Unknown VKCode for F30");

  app.press_shortcut(shortcut("Alt+Space"));
  app.press_shortcut(shortcut("Alt+Space"), ShortcutState::Released);
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(releases, 1);
  EXPECT_TRUE(app.unregister_all_shortcuts());
  EXPECT_TRUE(app.shortcuts().empty());
}

TEST(FakeApp, ScriptedFailuresAndMonitors) {
  FakeApp app;
  app.add_window(hidden_window("main"));
  app.fail("show", "no luck");
  EXPECT_EQ(app.show("main").error(), "no luck");
  // A scripted failure leaves the state alone: the window stays hidden, as it was declared.
  EXPECT_EQ(app.is_visible("main"), false);

  const desktop::Monitor left{{-1920, 0}, {1920, 1080}, 1.0};
  const desktop::Monitor right{{0, 0}, {2560, 1440}, 1.5};
  app.set_monitors({left, right});
  // A monitor's left edge belongs to it and its right edge does not: x = -1 is the last column of
  // the left one (-1920 + 1920 = 0), x = 0 the first of the right one, and 2560 lies beyond both.
  EXPECT_EQ(app.monitor_at({-1, 10}), left);
  EXPECT_EQ(app.monitor_at({0, 10}), right);
  EXPECT_EQ(app.monitor_at({2560, 10}), std::nullopt);
  // The window was never given a position here, and the answer is the monitor that holds 0,0.
  EXPECT_EQ(app.monitor_of("main"), right);
}

}  // namespace
}  // namespace tovima::test_support
