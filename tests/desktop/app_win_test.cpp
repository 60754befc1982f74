/*
 * Exercises the Win32 application object against real windows, reading styles, focus and metrics
 * back through the Windows API instead of trusting the object's own answers. The fixture owns one
 * application and a list of the window events it reported, which the tests clear before the step
 * they want to observe. Focus tests pump messages themselves, while the threading tests enter the
 * main loop and rely on a job or worker to ask for the exit. The last part swaps the event hook
 * for a recording page host and checks which notifications reach it and in what order.
 */
#include "desktop/app_win.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "support/message_pump_win.h"

namespace tovima::desktop {
namespace {

using test_support::pump_until;
using testing::ElementsAre;

// Windows start hidden, so a test decides when one appears and can take the focus.
WindowDeclaration declared(const char* label, double width, double height) {
  WindowDeclaration declaration;
  declaration.label = label;
  declaration.title = std::string("Tovima test ") + label;
  declaration.width = width;
  declaration.height = height;
  declaration.visible = false;
  return declaration;
}

// The handle is dereferenced without a check, so the window must exist. The last argument picks
// the normal or the extended style bits.
LONG_PTR style_of(WinApp& app, const char* label, int which) {
  return ::GetWindowLongPtrW(reinterpret_cast<HWND>(*app.native_handle(label)), which);
}

struct Recorded {
  std::string label;
  WindowEventKind kind;
};

class WinAppTest : public testing::Test {
 protected:
  // The hooks are built while the fixture is still being constructed, and their handler keeps a
  // pointer to it. That handler writes to the event list, so the list has to exist before the
  // application does.
  WinAppTest() : app_(hooks(), "TovimaTest") {}

  AppHooks hooks() {
    AppHooks hooks;
    hooks.identifier = "tovima-test";
    // Each event is recorded before the handler decides on it, so a prevented close still shows up
    // in the list. Only the label "keep" refuses to close; other windows take the default course.
    hooks.on_window_event = [this](App&, const std::string& label, WindowEvent& event) {
      events_.push_back({label, event.kind});
      if (event.kind == WindowEventKind::CloseRequested && label == "keep") event.prevent_close();
    };
    return hooks;
  }

  // Declared ahead of the application: members are built in this order and destroyed in reverse,
  // so an event reported while the application shuts down still finds a live list.
  std::vector<Recorded> events_;
  WinApp app_;
};

TEST_F(WinAppTest, CreatesWindowsHiddenAndShowsThemInPhysicalPixels) {
  // Wine's virtual display runs at 96 DPI: logical and physical pixels are the same.
  WindowDeclaration main = declared("main", 400, 300);
  main.decorations = false;
  main.skip_taskbar = true;
  main.always_on_top = true;
  main.resizable = false;
  ASSERT_TRUE(app_.create_window(main));
  ASSERT_EQ(app_.scale_factor("main"), 1.0);
  EXPECT_EQ(app_.is_visible("main"), false);
  EXPECT_EQ(app_.inner_size("main"), (PhysicalSize{400, 300}));

  // Skipping the taskbar shows as the tool window style with the app window style absent, since
  // the latter would force a taskbar button. Dropping decorations and resizing removes the caption
  // and the sizing frame.
  const LONG_PTR ex_style = style_of(app_, "main", GWL_EXSTYLE);
  EXPECT_TRUE(ex_style & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(ex_style & WS_EX_TOPMOST);
  EXPECT_FALSE(ex_style & WS_EX_APPWINDOW);
  EXPECT_FALSE(style_of(app_, "main", GWL_STYLE) & WS_THICKFRAME);
  EXPECT_FALSE(style_of(app_, "main", GWL_STYLE) & WS_CAPTION);

  ASSERT_TRUE(app_.show("main"));
  EXPECT_EQ(app_.is_visible("main"), true);
  ASSERT_TRUE(app_.set_size("main", {792, 226}));
  ASSERT_TRUE(app_.set_position("main", {564, 455}));
  EXPECT_EQ(app_.inner_size("main"), (PhysicalSize{792, 226})) << "no frame: inner is outer";
  EXPECT_EQ(app_.outer_position("main"), (PhysicalPosition{564, 455}));
  ASSERT_TRUE(app_.hide("main"));
  EXPECT_EQ(app_.is_visible("main"), false);

  // A decorated window keeps the declared inner size; its frame comes on top.
  WindowDeclaration framed = declared("framed", 600, 480);
  framed.maximizable = false;
  ASSERT_TRUE(app_.create_window(framed));
  EXPECT_EQ(app_.inner_size("framed"), (PhysicalSize{600, 480}));
  EXPECT_TRUE(style_of(app_, "framed", GWL_STYLE) & WS_CAPTION);
  EXPECT_TRUE(style_of(app_, "framed", GWL_STYLE) & WS_THICKFRAME);
  EXPECT_FALSE(style_of(app_, "framed", GWL_STYLE) & WS_MAXIMIZEBOX);
  EXPECT_TRUE(style_of(app_, "framed", GWL_EXSTYLE) & WS_EX_APPWINDOW);

  // The same declaration is used a second time, so the repeated label is the reason for the
  // refusal.
  EXPECT_FALSE(app_.create_window(main)) << "labels are unique";
  EXPECT_FALSE(app_.show("nowhere"));
  EXPECT_EQ(app_.inner_size("nowhere"), std::nullopt);
}

TEST_F(WinAppTest, CentresOnTheWorkArea) {
  WindowDeclaration settings = declared("settings", 600, 480);
  settings.decorations = false;
  settings.centered = true;
  ASSERT_TRUE(app_.create_window(settings));
  RECT work{};
  ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  // The declaration has no frame, so the outer size equals the declared 600 by 480. With a work
  // area 1024 wide starting at 0, the left edge is (1024 - 600) / 2 = 212; adding the area's own
  // origin accounts for a taskbar at the left or top.
  const PhysicalPosition expected{work.left + (work.right - work.left - 600) / 2,
                                  work.top + (work.bottom - work.top - 480) / 2};
  EXPECT_EQ(app_.outer_position("settings"), expected);
}

TEST_F(WinAppTest, ReportsFocusChangesAndLetsTheHandlerPreventAClose) {
  WindowDeclaration keep = declared("keep", 300, 200);
  WindowDeclaration other = declared("other", 300, 200);
  ASSERT_TRUE(app_.create_window(keep));
  ASSERT_TRUE(app_.create_window(other));
  ASSERT_TRUE(app_.show("keep"));
  ASSERT_TRUE(app_.set_focus("keep"));
  // Wait until the first window really is in the foreground before clearing the list. Otherwise
  // its later loss of focus might never happen, or early events could be taken for the ones under
  // test.
  ASSERT_TRUE(pump_until([&] { return ::GetForegroundWindow() == reinterpret_cast<HWND>(*app_.native_handle("keep")); }));
  events_.clear();

  ASSERT_TRUE(app_.show("other"));
  ASSERT_TRUE(app_.set_focus("other"));
  // Looks for a matching event anywhere in the list, because the order of the two focus events is
  // not part of what is checked.
  const auto saw = [&](const char* label, WindowEventKind kind) {
    return std::any_of(events_.begin(), events_.end(),
                       [&](const Recorded& e) { return e.label == label && e.kind == kind; });
  };
  EXPECT_TRUE(pump_until([&] { return saw("keep", WindowEventKind::Unfocused) && saw("other", WindowEventKind::Focused); }));

  events_.clear();
  // Closing reports success even for the window whose handler prevents it; whether the window is
  // really gone has to be asked separately, as below.
  ASSERT_TRUE(app_.close("keep"));
  ASSERT_TRUE(app_.close("other"));
  EXPECT_TRUE(saw("keep", WindowEventKind::CloseRequested));
  EXPECT_TRUE(saw("other", WindowEventKind::CloseRequested));
  EXPECT_TRUE(app_.window_exists("keep"));
  EXPECT_FALSE(app_.window_exists("other"));
  // The label is free again once the closed window is gone.
  pump_until([] { return false; }, 100);
  EXPECT_TRUE(app_.create_window(other));
}

TEST_F(WinAppTest, RunsJobsFromOtherThreadsOnTheMainThreadUntilAskedToExit) {
  ASSERT_TRUE(app_.create_window(declared("main", 200, 100)));
  // Taken before the loop starts, because the loop runs on this same thread and the jobs compare
  // their thread with it.
  const DWORD main_thread = ::GetCurrentThreadId();
  std::vector<DWORD> ran_on;
  std::optional<bool> shown_from_worker;
  std::optional<int> answer;

  // The worker may queue jobs before the loop has begun. The job list is touched only by jobs on
  // the main thread, and the other results are read after the join, so none of them needs a lock.
  std::thread worker([&] {
    EXPECT_FALSE(app_.is_main_thread());
    app_.post([&] { ran_on.push_back(::GetCurrentThreadId()); });
    app_.run_on_main_thread([&] { ran_on.push_back(::GetCurrentThreadId()); });
    answer = call_on_main_thread(app_, [] { return 42; });
    // Window operations from here are carried out on the main thread.
    EXPECT_TRUE(app_.show("main"));
    shown_from_worker = app_.is_visible("main");
    // Asked for last, after the results have been collected, because calls made once the loop has
    // ended are refused. The 7 is what the loop returns.
    EXPECT_TRUE(app_.request_exit(7));
  });
  const int code = app_.run();
  worker.join();

  EXPECT_EQ(code, 7);
  EXPECT_THAT(ran_on, ElementsAre(main_thread, main_thread));
  EXPECT_EQ(answer, 42);
  EXPECT_EQ(shown_from_worker, true);

  // After the loop: nothing more is accepted, and a waiting caller is not left hanging.
  EXPECT_FALSE(app_.post([] {}));
  bool ran_late = false;
  // The join ends only if the refused call returns, so a caller stuck waiting for the stopped loop
  // would hang the test here.
  std::thread late([&] { EXPECT_FALSE(app_.run_on_main_thread([&] { ran_late = true; })); });
  late.join();
  EXPECT_FALSE(ran_late);
}

TEST_F(WinAppTest, KeepsAnExceptionInsideTheJobThatThrewIt) {
  bool later_ran = false;
  // Both jobs are queued before the loop starts. The exit request sits in the second, so the loop
  // can end with 0 only if the exception from the first did not stop the queue.
  app_.post([] { throw std::runtime_error("job failed"); });
  app_.post([&] {
    later_ran = true;
    app_.request_exit(0);
  });
  EXPECT_EQ(app_.run(), 0);
  EXPECT_TRUE(later_ran);
}

TEST_F(WinAppTest, DescribesMonitors) {
  // The system metrics are signed while the size is unsigned, and braces do not allow that
  // conversion without a cast.
  const PhysicalSize screen{static_cast<std::uint32_t>(::GetSystemMetrics(SM_CXSCREEN)),
                            static_cast<std::uint32_t>(::GetSystemMetrics(SM_CYSCREEN))};
  // Windows places the primary monitor's top left corner at the origin, so a point at (10, 10)
  // lies on it.
  const std::optional<Monitor> primary = app_.monitor_at({10, 10});
  ASSERT_TRUE(primary);
  EXPECT_EQ(primary->position, (PhysicalPosition{0, 0}));
  EXPECT_EQ(primary->size, screen);
  EXPECT_EQ(primary->scale_factor, 1.0);
  // A point outside the monitors gives no value rather than the nearest monitor.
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

// Writes each notification as one line of text into a single list, so a test can check its content
// and its place among the others.
class RecordingPageHost final : public PageHost {
 public:
  Status open_page(std::string_view label, std::uintptr_t handle, std::string_view page) override {
    calls.push_back("open " + std::string(label) + " " + std::string(page));
    // Kept apart from the text because a handle differs from run to run.
    opened_handle = handle;
    return {};
  }
  void close_page(std::string_view label) override { calls.push_back("close " + std::string(label)); }
  void window_resized(std::string_view label) override { calls.push_back("resized " + std::string(label)); }
  void window_focused(std::string_view label) override { calls.push_back("focused " + std::string(label)); }
  void window_visibility_changed(std::string_view label, bool visible) override {
    calls.push_back((visible ? "visible " : "hidden ") + std::string(label));
  }
  void emit(std::string_view event, const nlohmann::json& payload) override {
    calls.push_back("emit " + std::string(event) + " " + payload.dump());
  }

  std::vector<std::string> calls;
  std::uintptr_t opened_handle = 0;
};

// Used where a call must have happened but its position and any calls around it are left open.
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
  // Taking the front of an empty list is undefined, so this has to stop the test first.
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
  // The page is told to close after it has heard of the other changes, and nothing follows that
  // notice.
  EXPECT_EQ(host.calls.back(), "close settings");

  // A window without a page opens none.
  host.calls.clear();
  declaration.label = "plain";
  declaration.page.clear();
  ASSERT_TRUE(app.create_window(declaration));
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  EXPECT_FALSE(std::any_of(host.calls.begin(), host.calls.end(),
                           [](const std::string& call) { return call.rfind("open", 0) == 0; }));
}

}  // namespace
}  // namespace tovima::desktop
