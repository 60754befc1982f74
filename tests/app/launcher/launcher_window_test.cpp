/*
 * Drives the launcher's show, hide, toggle and window event code against a fake app that records
 * window calls as text, so both the calls and their order can be compared. The launcher's window
 * is "main", and "settings" is the other window it has to deal with. Two deadlines in the shared
 * AppState, show_guard and drag_guard, decide whether losing focus hides the launcher: showing and
 * toggling arm the first, and the focus event that ends a drag clears the second. Both are in
 * milliseconds on the base::now_ms clock, with 0 for inactive.
 */
#include "app/launcher/launcher_window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "base/clock.h"
#include "support/fake_app.h"

namespace tovima::app {
namespace {

using desktop::WindowEventKind;
using test_support::FakeApp;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr desktop::Monitor full_hd{{0, 0}, {1920, 1080}, 1.0};
// Starts where full_hd ends, so it covers x from 1920 up to 2720.
constexpr desktop::Monitor narrow_right{{1920, 0}, {800, 600}, 1.0};

desktop::WindowDeclaration hidden(const char* label) {
  desktop::WindowDeclaration declaration;
  declaration.label = label;
  declaration.visible = false;
  return declaration;
}

desktop::WindowEvent event_of(WindowEventKind kind) {
  desktop::WindowEvent event;
  event.kind = kind;
  return event;
}

// The launcher starts hidden and the cursor lies on full_hd, so a test that changes neither gets
// its placement from that monitor. The constructor body runs after app and state are built.
struct LauncherFixture : testing::Test {
  LauncherFixture() {
    app.add_window(hidden("main"));
    app.set_monitors({full_hd, narrow_right});
    app.set_cursor(desktop::CursorPoint{100.5, 100.5});
  }
  std::unique_ptr<AppState> make_state() {
    base::Settings settings;
    settings.chrome = base::Chrome::Glass;
    return std::make_unique<AppState>(settings, search::prepare_search_items({}), model::Usage{});
  }
  FakeApp app;
  std::unique_ptr<AppState> state = make_state();
};

// The order is part of the check: size and place are set before the window is shown, and the page
// is told last. On full_hd, x is (1920 - 792) / 2 = 564.
TEST_F(LauncherFixture, ShowPlacesDressesShowsFocusesAndAnnounces) {
  show_main(app, *state, base::Chrome::Glass);
  EXPECT_THAT(app.calls(), ElementsAre("set_size main 792x226", "set_position main 564,455",
                                       "show main", "set_focus main", "emit tovima://shown"));
  ASSERT_EQ(app.emitted().size(), 1u);
  EXPECT_TRUE(app.emitted()[0].payload.is_null());
  EXPECT_EQ(state->show_guard.load(), 0u) << "a plain show arms no guard";
}

// Only the bar remains: x = (1920 - 640) / 2 = 640 and y = 540 - 37 = 503.
TEST_F(LauncherFixture, AcrylicHasNoTransparentMargins) {
  show_main(app, *state, base::Chrome::Acrylic);
  EXPECT_THAT(app.calls(), testing::Contains("set_size main 640x74"));
  EXPECT_THAT(app.calls(), testing::Contains("set_position main 640,503"));
}

TEST_F(LauncherFixture, MonitorFallsBackToTheWindowsOwnThenToNone) {
  app.set_cursor(desktop::CursorPoint{-5000, -5000});  // outside every monitor
  // With no monitor under the cursor, the window's own position decides; x = 2000 falls on
  // narrow_right.
  app.window("main")->position = {2000, 10};
  show_main(app, *state, base::Chrome::Glass);
  // The narrow monitor: 800 x 0.92 - 152 = 584 + 152 = 736 wide, at 1920 + 32.
  EXPECT_THAT(app.calls(), testing::Contains("set_size main 736x226"));
  EXPECT_THAT(app.calls(), testing::Contains("set_position main 1952,215"));

  app.clear_calls();
  app.set_monitors({});
  show_main(app, *state, base::Chrome::Glass);
  EXPECT_THAT(app.calls(), ElementsAre("show main", "set_focus main", "emit tovima://shown"))
      << "without a monitor the window keeps its size and place";
}

TEST_F(LauncherFixture, ShowClosesTheSettingsWindowAndArmsTheGuard) {
  app.add_window(hidden("settings"));
  // Read before the call, so the deadline set inside it is at least this time plus show_guard_ms.
  const std::uint64_t before = base::now_ms();
  show_main(app, *state, base::Chrome::Glass);
  // The settings window must close before the launcher is placed or shown.
  EXPECT_EQ(app.calls().front(), "close settings");
  EXPECT_FALSE(app.window_exists("settings"));
  EXPECT_GE(state->show_guard.load(), before + show_guard_ms);
}

TEST_F(LauncherFixture, WithoutTheLauncherWindowNothingHappens) {
  FakeApp empty;
  show_main(empty, *state, base::Chrome::Glass);
  restore_main(empty);
  EXPECT_THAT(empty.calls(), IsEmpty());
}

TEST_F(LauncherFixture, ToggleHidesAVisibleLauncherAndShowsAHiddenOneArmingTheGuardBoth) {
  const std::uint64_t before = base::now_ms();
  toggle_main(app, *state);
  EXPECT_EQ(app.is_visible("main"), true);
  EXPECT_GE(state->show_guard.load(), before + show_guard_ms);

  // Without this reset the deadline left by the first toggle would satisfy the last check, even if
  // hiding armed nothing.
  state->show_guard.store(0);
  app.clear_calls();
  toggle_main(app, *state);
  EXPECT_THAT(app.calls(), ElementsAre("hide main"));
  EXPECT_GE(state->show_guard.load(), before + show_guard_ms) << "armed when hiding too";
}

TEST_F(LauncherFixture, RestoreShowsAgainWithoutPlacingOrAnnouncing) {
  restore_main(app);
  EXPECT_THAT(app.calls(), ElementsAre("show main", "set_focus main"));
}

TEST_F(LauncherFixture, FocusLossHidesOnlyAfterBothGuards) {
  struct Case {
    const char* name;
    std::int64_t show_guard_offset;  // relative to now; 0 = inactive
    std::int64_t drag_guard_offset;
    bool hides;
  };
  // The future offsets, 10 and 30 seconds, leave ample time for the handler to run before they
  // expire. The guards are independent: either one still running keeps the launcher visible.
  const Case cases[] = {
      {"no guard", 0, 0, true},
      {"within the show guard", 10'000, 0, false},
      {"during a drag", 0, 30'000, false},
      {"both guards past", -1, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A row that hides the launcher would otherwise leave it hidden for the next one.
    app.window("main")->visible = true;
    const std::uint64_t now = base::now_ms();
    // An offset of -1 is converted to unsigned and wraps, so the sum is now - 1, a deadline just
    // past. Zero is stored as it is, because now + 0 would be a real deadline instead of an
    // inactive guard.
    state->show_guard.store(c.show_guard_offset == 0 ? 0 : now + c.show_guard_offset);
    state->drag_guard.store(c.drag_guard_offset == 0 ? 0 : now + c.drag_guard_offset);
    desktop::WindowEvent event = event_of(WindowEventKind::Unfocused);
    window_event_handler(app, *state, "main", event);
    EXPECT_EQ(app.is_visible("main"), !c.hides);
  }
}

// A pending drag guard is what marks a drag, so the first focus event swaps it for a show guard
// and the second, finding 0, arms nothing.
TEST_F(LauncherFixture, FocusReturnEndsTheDragWithAFreshShowGuard) {
  const std::uint64_t now = base::now_ms();
  state->drag_guard.store(now + 30'000);
  desktop::WindowEvent focused = event_of(WindowEventKind::Focused);
  window_event_handler(app, *state, "main", focused);
  EXPECT_EQ(state->drag_guard.load(), 0u);
  EXPECT_GE(state->show_guard.load(), now + show_guard_ms);

  state->show_guard.store(0);
  window_event_handler(app, *state, "main", focused);  // no drag: no guard
  EXPECT_EQ(state->show_guard.load(), 0u);
}

// Closing the launcher is turned into hiding, so the window still exists for the next show. The
// handler answers through the event it is given, which is why close_prevented is read afterwards.
// The same two kinds of event for "settings" must cause no window call and leave its close request
// standing.
TEST_F(LauncherFixture, CloseRequestOnlyHidesAndOtherWindowsAreLeftAlone) {
  app.window("main")->visible = true;
  desktop::WindowEvent close = event_of(WindowEventKind::CloseRequested);
  window_event_handler(app, *state, "main", close);
  EXPECT_TRUE(close.close_prevented());
  EXPECT_EQ(app.is_visible("main"), false);
  EXPECT_TRUE(app.window_exists("main"));

  app.add_window(hidden("settings"));
  app.clear_calls();
  desktop::WindowEvent settings_close = event_of(WindowEventKind::CloseRequested);
  desktop::WindowEvent settings_blur = event_of(WindowEventKind::Unfocused);
  window_event_handler(app, *state, "settings", settings_close);
  window_event_handler(app, *state, "settings", settings_blur);
  EXPECT_FALSE(settings_close.close_prevented());
  EXPECT_THAT(app.calls(), IsEmpty());
}

}  // namespace
}  // namespace tovima::app
