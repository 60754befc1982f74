// The Windows framework: the shared table of framework behaviours (support/app_contract.h,
// also run against the tests' fake natively), then what only the Windows framework does.
#include "desktop/framework/app_win.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "support/app_contract.h"
#include "support/message_pump_win.h"

namespace tovima::desktop {
namespace {

using test_support::AppContractCase;
using test_support::pump_until;
using test_support::SentToPages;
using testing::ElementsAre;

// Hears everything the framework tells the pages.
class RecordingPageHost final : public PageHost {
 public:
  Status open_page(std::string_view label, std::uintptr_t handle, std::string_view page) override {
    calls.push_back("open " + std::string(label) + " " + std::string(page));
    opened_handle = handle;
    return {};
  }
  void close_page(std::string_view label) override { calls.push_back("close " + std::string(label)); }
  void window_resized(std::string_view label) override { calls.push_back("resized " + std::string(label)); }
  void window_focused(std::string_view label) override { calls.push_back("focused " + std::string(label)); }
  void window_visibility_changed(std::string_view label, bool visible) override {
    calls.push_back((visible ? "visible " : "hidden ") + std::string(label));
  }
  void emit(std::string_view event, const nlohmann::ordered_json& payload) override {
    calls.push_back("emit " + std::string(event) + " " + payload.dump());
    sent.push_back({std::string(event), payload});
  }

  std::vector<std::string> calls;
  std::vector<SentToPages> sent;
  std::uintptr_t opened_handle = 0;
};

class WinAppHarness final : public test_support::AppHarness {
 public:
  WinAppHarness() : app_(hooks(), "TovimaTest") { app_.set_page_host(&pages_); }
  ~WinAppHarness() override {
    for (const int id : held_elsewhere_) ::UnregisterHotKey(nullptr, id);
  }

  App& app() override { return app_; }

  bool settle_until(const std::function<bool()>& done, unsigned timeout_ms) override {
    return pump_until(done, timeout_ms);
  }

  int run_loop() override { return app_.run(); }

  // The message the system sends for a registered combination; for one registered
  // earlier, the id it had, which the registrar must have forgotten.
  void press(const Shortcut& shortcut) override {
    const std::string text = shortcut_text(shortcut);
    if (const std::optional<int> id = app_.hotkeys().id_of(shortcut)) pressed_ids_[text] = *id;
    const auto known = pressed_ids_.find(text);
    if (known == pressed_ids_.end()) return;  // never registered: the system sends nothing
    ::SendMessageW(app_.loop_window(), WM_HOTKEY, static_cast<WPARAM>(known->second), 0);
  }

  // Registered for this thread without a window, as another program would hold it.
  void hold_elsewhere(const Shortcut& shortcut) override {
    UINT modifiers = MOD_NOREPEAT;
    if (shortcut.modifiers & kCtrl) modifiers |= MOD_CONTROL;
    if (shortcut.modifiers & kAlt) modifiers |= MOD_ALT;
    if (shortcut.modifiers & kShift) modifiers |= MOD_SHIFT;
    if (shortcut.modifiers & kSuper) modifiers |= MOD_WIN;
    const int id = 0x7001 + static_cast<int>(held_elsewhere_.size());
    ASSERT_TRUE(::RegisterHotKey(nullptr, id, modifiers, virtual_key_code(shortcut.key)));
    held_elsewhere_.push_back(id);
  }

  // What the shell reports to the loop window for the icon.
  void left_click_tray_icon(std::string_view id) override {
    const std::optional<UINT> number = app_.tray_icons().number_of(id);
    ASSERT_TRUE(number);
    ::SendMessageW(app_.loop_window(), kTrayCallbackMessage, *number, WM_LBUTTONUP);
  }

  void choose_menu_item(std::string_view tray_id, std::size_t index) override {
    app_.tray_icons().choose(app_, tray_id, index);
  }

  std::optional<std::vector<std::string>> menu_texts(std::string_view tray_id) override {
    return app_.tray_icons().menu_texts(tray_id);
  }

  std::vector<SentToPages> sent_to_pages() override { return pages_.sent; }

 private:
  AppHooks hooks() {
    AppHooks hooks;
    hooks.identifier = "tovima-test";
    hooks.on_window_event = window_event_handler();
    return hooks;
  }

  RecordingPageHost pages_;
  WinApp app_;
  std::vector<int> held_elsewhere_;
  std::map<std::string, int> pressed_ids_;
};

class WinAppContract : public testing::TestWithParam<AppContractCase> {};

TEST_P(WinAppContract, Holds) {
  WinAppHarness harness;
  GetParam().run(harness);
}

INSTANTIATE_TEST_SUITE_P(, WinAppContract, testing::ValuesIn(test_support::app_contract_cases()),
                         [](const testing::TestParamInfo<AppContractCase>& info) { return info.param.name; });

WindowDeclaration declared(const char* label, double width, double height) {
  WindowDeclaration declaration;
  declaration.label = label;
  declaration.title = std::string("Tovima test ") + label;
  declaration.width = width;
  declaration.height = height;
  declaration.visible = false;
  return declaration;
}

LONG_PTR style_of(WinApp& app, const char* label, int which) {
  return ::GetWindowLongPtrW(reinterpret_cast<HWND>(*app.native_handle(label)), which);
}

class WinAppTest : public testing::Test {
 protected:
  WinAppTest() : app_(AppHooks{}, "TovimaTest") {}

  WinApp app_;
};

TEST_F(WinAppTest, DressesWindowsAsDeclaredInPhysicalPixels) {
  // Wine's virtual display runs at 96 DPI: logical and physical pixels are the same.
  WindowDeclaration main = declared("main", 400, 300);
  main.decorations = false;
  main.skip_taskbar = true;
  main.always_on_top = true;
  main.resizable = false;
  ASSERT_TRUE(app_.create_window(main));
  ASSERT_EQ(app_.scale_factor("main"), 1.0);
  EXPECT_EQ(app_.inner_size("main"), (PhysicalSize{400, 300}));

  const LONG_PTR ex_style = style_of(app_, "main", GWL_EXSTYLE);
  EXPECT_TRUE(ex_style & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(ex_style & WS_EX_TOPMOST);
  EXPECT_FALSE(ex_style & WS_EX_APPWINDOW);
  EXPECT_FALSE(style_of(app_, "main", GWL_STYLE) & WS_THICKFRAME);
  EXPECT_FALSE(style_of(app_, "main", GWL_STYLE) & WS_CAPTION);

  // A decorated window keeps the declared inner size; its frame comes on top.
  WindowDeclaration framed = declared("framed", 600, 480);
  framed.maximizable = false;
  ASSERT_TRUE(app_.create_window(framed));
  EXPECT_EQ(app_.inner_size("framed"), (PhysicalSize{600, 480}));
  EXPECT_TRUE(style_of(app_, "framed", GWL_STYLE) & WS_CAPTION);
  EXPECT_TRUE(style_of(app_, "framed", GWL_STYLE) & WS_THICKFRAME);
  EXPECT_FALSE(style_of(app_, "framed", GWL_STYLE) & WS_MAXIMIZEBOX);
  EXPECT_TRUE(style_of(app_, "framed", GWL_EXSTYLE) & WS_EX_APPWINDOW);
}

TEST_F(WinAppTest, CentresOnTheWorkArea) {
  WindowDeclaration settings = declared("settings", 600, 480);
  settings.decorations = false;
  settings.centered = true;
  ASSERT_TRUE(app_.create_window(settings));
  RECT work{};
  ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  const PhysicalPosition expected{work.left + (work.right - work.left - 600) / 2,
                                  work.top + (work.bottom - work.top - 480) / 2};
  EXPECT_EQ(app_.outer_position("settings"), expected);
}

TEST_F(WinAppTest, JobsFromOtherThreadsRunInOrderOnTheThreadThatMadeTheApp) {
  const DWORD main_thread = ::GetCurrentThreadId();
  std::vector<std::pair<int, DWORD>> ran;

  std::thread worker([&] {
    EXPECT_FALSE(app_.is_main_thread());
    app_.post([&] { ran.emplace_back(1, ::GetCurrentThreadId()); });
    app_.run_on_main_thread([&] { ran.emplace_back(2, ::GetCurrentThreadId()); });
    EXPECT_TRUE(app_.request_exit(0));
  });
  EXPECT_TRUE(app_.is_main_thread());
  EXPECT_EQ(app_.run(), 0);
  worker.join();
  EXPECT_THAT(ran, ElementsAre(std::pair(1, main_thread), std::pair(2, main_thread)));
}

// Icon workers and the async runtime post jobs all the time while the launcher is busy; a
// quit (the tray's, or the installer's close request) must still end the loop at once,
// not once the queue happens to run dry.
TEST_F(WinAppTest, AnExitRequestEndsTheLoopWhileOtherThreadsKeepPostingJobs) {
  std::atomic<bool> refused_while_posting{false};
  std::thread flood([&] {
    // Long enough to show a loop that waits for a quiet moment; it never gets one here.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int posted = 0; std::chrono::steady_clock::now() < give_up; ++posted) {
      // The quit comes from the main thread, as the tray's does, in the middle of the flood.
      const bool queued = posted == 1000 ? app_.post([this] { app_.request_exit(7); }) : app_.post([] {});
      if (!queued) {
        refused_while_posting = true;
        return;
      }
    }
  });
  EXPECT_EQ(app_.run(), 7);
  flood.join();
  EXPECT_TRUE(refused_while_posting) << "the loop ran on until the other thread stopped posting";
}

TEST_F(WinAppTest, KeepsAnExceptionInsideTheJobThatThrewIt) {
  bool later_ran = false;
  app_.post([] { throw std::runtime_error("job failed"); });
  app_.post([&] {
    later_ran = true;
    app_.request_exit(0);
  });
  EXPECT_EQ(app_.run(), 0);
  EXPECT_TRUE(later_ran);
}

TEST_F(WinAppTest, DescribesMonitors) {
  const PhysicalSize screen{static_cast<std::uint32_t>(::GetSystemMetrics(SM_CXSCREEN)),
                            static_cast<std::uint32_t>(::GetSystemMetrics(SM_CYSCREEN))};
  const std::optional<Monitor> primary = app_.monitor_at({10, 10});
  ASSERT_TRUE(primary);
  EXPECT_EQ(primary->position, (PhysicalPosition{0, 0}));
  EXPECT_EQ(primary->size, screen);
  EXPECT_EQ(primary->scale_factor, 1.0);
  EXPECT_EQ(app_.monitor_at({-100000, -100000}), std::nullopt);

  ASSERT_TRUE(app_.create_window(declared("main", 200, 100)));
  EXPECT_EQ(app_.monitor_of("main"), primary);
  EXPECT_EQ(app_.monitor_of("nowhere"), std::nullopt);
  EXPECT_TRUE(app_.cursor_position());
}

}  // namespace
}  // namespace tovima::desktop

namespace tovima::desktop {
namespace {

bool contains(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST(WinAppPageHost, OpensPagesInDeclaredWindowsAndHearsWhatHappensToThem) {
  WinApp app(AppHooks{}, "TovimaTest");
  EXPECT_TRUE(app.emit("tovima://shown", nullptr)) << "without a page host, nobody listens";
  RecordingPageHost host;
  app.set_page_host(&host);

  WindowDeclaration declaration;
  declaration.label = "settings";
  declaration.page = "settings.html";
  declaration.visible = false;
  ASSERT_TRUE(app.create_window(declaration));
  ASSERT_FALSE(host.calls.empty());
  EXPECT_EQ(host.calls.front(), "open settings settings.html");
  EXPECT_EQ(host.opened_handle, app.native_handle("settings"));

  host.calls.clear();
  ASSERT_TRUE(app.show("settings"));
  ASSERT_TRUE(app.set_size("settings", {500, 400}));
  ASSERT_TRUE(app.emit("tovima://settings", nlohmann::json{{"a", 1}}));
  ASSERT_TRUE(app.close("settings"));
  EXPECT_TRUE(contains(host.calls, "visible settings"));
  EXPECT_TRUE(contains(host.calls, "resized settings"));
  EXPECT_TRUE(contains(host.calls, "emit tovima://settings {\"a\":1}"));
  ASSERT_FALSE(host.calls.empty());
  EXPECT_EQ(host.calls.back(), "close settings");

  // A window without a page opens none.
  host.calls.clear();
  declaration.label = "plain";
  declaration.page.clear();
  ASSERT_TRUE(app.create_window(declaration));
  EXPECT_FALSE(std::any_of(host.calls.begin(), host.calls.end(),
                           [](const std::string& call) { return call.rfind("open", 0) == 0; }));
}

// What run_app does when the loop has ended, before the process ends: the pages close with
// their windows, and a thread that calls the app later hears that the loop has ended.
TEST(WinAppPageHost, TakingDownClosesThePagesAndLeavesTheAppToLateCallers) {
  WinApp app(AppHooks{}, "TovimaTest");
  RecordingPageHost host;
  app.set_page_host(&host);
  WindowDeclaration declaration = declared("main", 200, 100);
  declaration.page = "index.html";
  ASSERT_TRUE(app.create_window(declaration));
  app.post([&app] { app.request_exit(0); });
  ASSERT_EQ(app.run(), 0);

  host.calls.clear();
  app.take_down();
  EXPECT_TRUE(contains(host.calls, "close main"));
  EXPECT_FALSE(app.post([] {}));

  Status emitted;
  bool exists = true;
  std::thread late([&] {
    emitted = app.emit("tovima://icons", nullptr);
    exists = app.window_exists("main");
  });
  late.join();
  EXPECT_EQ(emitted.error(), "the event loop has ended");
  EXPECT_FALSE(exists);
  EXPECT_TRUE(host.sent.empty()) << "nothing reaches the pages once they are closed";
}

}  // namespace
}  // namespace tovima::desktop
