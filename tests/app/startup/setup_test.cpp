/*
 * Runs the setup hook against a fake app and scripted effects, then checks which desktop calls it
 * made, which effects it used and what it wrote to stderr. Each test builds a StartupCapture,
 * moves it into setup_app and then waits for the first full scan. That wait is part of the pattern
 * even when the hook fails, because the scan runs on the indexer thread and emits into the same
 * fake app.
 */
#include "app/startup/setup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "support/fake_app.h"

namespace tovima::app {
namespace {

using test_support::FakeApp;
using testing::ElementsAre;

// Effects that scan nothing and touch no file; what the hook asked of them is recorded.
struct ScriptedSystem {
  std::vector<std::filesystem::path> roots{"C:\\ProgramData\\Start Menu\\Programs"};
  bool watcher_created = true;
  // Both counters are shared pointers, so a lambda that was copied or moved into the hook still
  // counts where the test reads. They are atomic so that the thread making the call does not
  // matter.
  std::shared_ptr<std::atomic<int>> watch_calls = std::make_shared<std::atomic<int>>(0);
  std::shared_ptr<std::atomic<int>> update_spawns = std::make_shared<std::atomic<int>>(0);

  // The lambdas take copies of `roots` and `watcher_created`, so a test must change those fields
  // before it calls this; a later change has no effect on the returned effects.
  SetupEffects effects() const {
    SetupEffects effects;
    effects.icon_maker.cache_dir = [] { return std::filesystem::path(); };
    effects.icon_maker.extract = [](std::string_view) { return std::nullopt; };
    effects.icon_maker.type_icon = [](std::string_view) { return std::nullopt; };
    effects.indexer_effects.scan_all_sources = [](base::Language) { return model::Sources{}; };
    effects.indexer_effects.scan_start_menu = [] { return std::vector<model::Entry>{}; };
    effects.indexer_effects.write_usage = [](const model::Usage&) {};
    effects.indexer_effects.save_index = [](const model::Sources&) {};
    effects.start_menu_roots = [roots = roots] { return roots; };
    effects.watch_start_menu = [calls = watch_calls, created = watcher_created](
                                   const std::vector<std::filesystem::path>&, index::ChangeSender) {
      ++*calls;
      return created;  // the sender is dropped: the watch thread, if started, ends at once
    };
    effects.spawn_update_check = [spawns = update_spawns](desktop::App&, const SharedAppState&) {
      ++*spawns;
    };
    return effects;
  }
};

// Fills in only the settings and leaves the rest of StartupFiles at its defaults, so the state
// comes from the builder the program uses and no file is read.
StartupCapture capture_with(base::Settings settings) {
  StartupFiles files;
  files.settings = std::move(settings);
  return build_startup_state(std::move(files));
}

// Leaves out the "emit " records: the indexer thread adds them at moments that vary from run to
// run, which would break a comparison of the exact order. `rfind` with position 0 matches only at
// the start of the text, so it is a prefix test.
std::vector<std::string> calls_without_events(const FakeApp& app) {
  std::vector<std::string> calls;
  for (const std::string& call : app.calls()) {
    if (call.rfind("emit ", 0) != 0) calls.push_back(call);
  }
  return calls;
}

// The first full scan runs on the indexer thread; wait until it has announced itself, so
// that nothing emits into the fake after the test.
void wait_for_first_scan(const FakeApp& app) {
  // 2000 rounds of 5 ms give the scan about ten seconds. FAIL returns from this helper only; the
  // calling test is marked as failed but carries on.
  for (int i = 0; i < 2000; ++i) {
    for (const auto& emitted : app.emitted()) {
      if (emitted.event == "tovima://reindexed") return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  FAIL() << "the first full scan never finished";
}

// The launcher window starts hidden, so a visible one after the hook would be the hook's own
// doing.
struct SetupFixture : testing::Test {
  SetupFixture() {
    desktop::WindowDeclaration main;
    main.label = "main";
    main.visible = false;
    app.add_window(main);
  }
  FakeApp app;
  ScriptedSystem system;
};

TEST_F(SetupFixture, StartsEverythingInOrderAndAsksForTheFirstScan) {
  base::Settings settings;
  settings.autostart = true;
  StartupCapture capture = capture_with(settings);
  // Taken before the capture is moved into the hook, because the capture must not be read after
  // that.
  const SharedAppState state = capture.state;

  ASSERT_TRUE(setup_app(app, std::move(capture), system.effects()));
  wait_for_first_scan(app);

  EXPECT_TRUE(state->icon_service.is_set());
  EXPECT_TRUE(state->index_requests.is_set());
  EXPECT_EQ(*system.watch_calls, 1);
  EXPECT_EQ(*system.update_spawns, 1);
  // The whole sequence has to match: old shortcuts are dropped before the new one is registered,
  // and autostart is applied last.
  EXPECT_THAT(calls_without_events(app),
              ElementsAre("unregister_all_shortcuts", "register_shortcut Alt+Space",
                          "create_tray_icon tovima", "set_autostart true"));
  const auto tray = app.tray_icon("tovima");
  ASSERT_TRUE(tray.has_value());
  EXPECT_EQ(tray->tooltip, "Tovima");
  EXPECT_FALSE(tray->menu_on_left_click);
  // An ASSERT, because `front()` on an empty menu would be undefined behaviour.
  ASSERT_EQ(tray->menu.size(), 6u);
  EXPECT_EQ(tray->menu.front().id, "open");
  EXPECT_EQ(app.is_visible("main"), false) << "the launcher stays hidden";
}

TEST_F(SetupFixture, WithoutStartMenuFoldersNothingIsWatched) {
  // Must come before `effects()`, which copies the list.
  system.roots.clear();
  ASSERT_TRUE(setup_app(app, capture_with({}), system.effects()));
  wait_for_first_scan(app);
  EXPECT_EQ(*system.watch_calls, 0);
}

TEST_F(SetupFixture, ATakenShortcutFallsBackToAltSpaceAndSaysSo) {
  struct Case {
    const char* name;
    std::string hotkey;
    std::optional<std::string> alternate;
    const char* message;
    std::vector<std::string> registered;
  };
  // In the first case the only shortcut is taken, so Alt+Space alone ends up registered. In the
  // second, Ctrl+K succeeds and only the alternate is replaced, which gives Ctrl+K followed by
  // Alt+Space.
  const Case cases[] = {
      {"main taken", "Ctrl+Alt+T", std::nullopt,
       "tovima: Could not register Ctrl+Alt+T: HotKey already registered: Ctrl+Alt+T\n",
       {"Alt+Space"}},
      {"alternate taken", "Ctrl+K", "Ctrl+Alt+T",
       "tovima: Could not register Ctrl+Alt+T: HotKey already registered: Ctrl+Alt+T\n",
       {"Ctrl+K", "Alt+Space"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fake for each case, since shortcuts registered in one case would otherwise show up in
    // the list of the next.
    FakeApp fresh;
    fresh.take_shortcut(*desktop::parse_shortcut("Ctrl+Alt+T"));
    base::Settings settings;
    // The expected messages are in English, while the default settings produce Portuguese ones, as
    // the test of the missing native handle shows.
    settings.language = base::Language::En;
    settings.hotkey = c.hotkey;
    settings.hotkey_alt = c.alternate;
    StartupCapture capture = capture_with(settings);
    const SharedAppState state = capture.state;

    testing::internal::CaptureStderr();
    ASSERT_TRUE(setup_app(fresh, std::move(capture), system.effects()));
    const std::string written = testing::internal::GetCapturedStderr();
    wait_for_first_scan(fresh);
    EXPECT_NE(written.find(c.message), std::string::npos) << written;
    std::vector<std::string> registered;
    for (const auto& entry : fresh.shortcuts()) registered.push_back(desktop::shortcut_text(entry.shortcut));
    EXPECT_EQ(registered, c.registered);
    EXPECT_EQ(state->settings.read()->hotkey, c.hotkey) << "the settings keep the user's choice";
  }
}

TEST_F(SetupFixture, WithoutANativeHandleTheDressingIsSkippedWithOneLine) {
  app.window("main")->handle = std::nullopt;
  testing::internal::CaptureStderr();
  ASSERT_TRUE(setup_app(app, capture_with({}), system.effects()));
  const std::string written = testing::internal::GetCapturedStderr();
  wait_for_first_scan(app);
  // The whole output is compared, so a second line would fail the test. The two escaped bytes are
  // the UTF-8 form of the accented i.
  EXPECT_EQ(written,
            "tovima: HWND indispon\xC3\xADvel, ajustes nativos de janela ignorados\n");
}

TEST_F(SetupFixture, ATrayIconThatCannotBeCreatedFailsTheHook) {
  app.fail("create_tray_icon", "no notification area");
  const desktop::Status status = setup_app(app, capture_with({}), system.effects());
  // The indexer thread is already running when the tray icon fails, so the wait is needed here
  // too.
  wait_for_first_scan(app);
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.error(), "no notification area");
  // Autostart comes after the tray icon in the full sequence, so its absence shows that the hook
  // stopped at the failure.
  EXPECT_THAT(calls_without_events(app), testing::Not(testing::Contains("set_autostart false")));
}

}  // namespace
}  // namespace tovima::app
