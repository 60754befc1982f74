// The WebView2 host in the framework's own windows, under Wine against the stand-in runtime
// (tests/desktop/webview2/webview2_standin): what the real runtime needs from the windows around it.
// The stand-in keeps the page in a child window that takes the keyboard focus only from
// MoveFocus, runs the message loop inside Close, and logs as "fault: ..." what the real
// runtime would not survive.
#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "desktop/framework/app_win.h"
#include "desktop/webview2/webview_host_win.h"
#include "support/message_pump_win.h"
#include "support/scoped_env_var.h"
#include "support/webview2_standin_win.h"
#include "sys/utf16.h"

namespace tovima::desktop {
namespace {

using test_support::pump_until;
using test_support::ScopedEnvVar;
using test_support::StandInRuntime;

bool contains(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// Lets the loop deliver what the system queued (activation, focus, posted jobs).
void settle() { pump_until([] { return false; }, 150); }

// Other test programs share the virtual display and may take the foreground at any moment
// (which is also why keys are pressed only in the launcher's own test, which runs alone):
// an attempt counts when it succeeds with `window` in front; it is made three times at most.
template <typename Attempt>
bool succeeds_in_front(HWND window, Attempt attempt) {
  for (int tries = 0; tries < 3; ++tries) {
    if (attempt() && ::GetForegroundWindow() == window) return true;
  }
  return false;
}

class HostInWindowsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(standin.load(), "");
    standin.clear_calls();
    WebViewHostOptions options;
    options.dispatcher = [](CommandCall) { return false; };
    options.answer_request = [](std::string_view) { return HttpAnswer{403, "Forbidden", {}, {}}; };
    options.user_data_folder = "C:\\users\\test\\Tovima\\WebView2";
    host_.emplace(app_, std::move(options));
    app_.set_page_host(&*host_);
  }

  static AppHooks hooks() {
    AppHooks hooks;
    hooks.identifier = "tovima-test";
    // As the launcher's rules have it: "main" only hides on a close request.
    hooks.on_window_event = [](App& app, const std::string& label, WindowEvent& event) {
      if (label == "main" && event.kind == WindowEventKind::CloseRequested) {
        event.prevent_close();
        app.hide(label);
      }
    };
    return hooks;
  }

  // Creates the window with its page and waits until the page loads.
  HWND open_window(const std::string& label, const std::string& page) {
    WindowDeclaration declaration;
    declaration.label = label;
    declaration.title = "Tovima test " + label;
    declaration.page = page;
    declaration.width = 400;
    declaration.height = 120;
    declaration.decorations = false;
    declaration.visible = false;
    if (!app_.create_window(declaration).ok()) return nullptr;
    if (!pump_until([&] { return host_->page_loading(label); })) return nullptr;
    return window(label);
  }

  HWND window(const std::string& label) {
    const std::optional<std::uintptr_t> handle = app_.native_handle(label);
    return handle ? reinterpret_cast<HWND>(*handle) : nullptr;
  }

  // Takes the activation and the focus away, to a window of ours without a page.
  void focus_elsewhere() {
    if (!app_.window_exists("other")) {
      WindowDeclaration other;
      other.label = "other";
      other.title = "Tovima test other";
      other.visible = false;
      ASSERT_TRUE(app_.create_window(other).ok());
    }
    ASSERT_TRUE(app_.show("other").ok());
    ASSERT_TRUE(app_.set_focus("other").ok());
    pump_until([&] { return ::GetFocus() == window("other"); }, 1000);
  }

  StandInRuntime standin;
  ScopedEnvVar runtime_folder_{"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", test_support::standin_runtime_folder()};
  // The host outlives the app's windows: the app goes first.
  std::optional<WebView2Host> host_;
  WinApp app_{hooks(), "TovimaTest"};
};

TEST_F(HostInWindowsTest, ThePageTakesTheKeyboardFocusWheneverItsWindowGetsIt) {
  const HWND main = open_window("main", "index.html");
  ASSERT_NE(main, nullptr) << standin.calls_text();
  const HWND page = standin.page_window(main);
  ASSERT_NE(page, nullptr);

  struct Case {
    const char* name;
    std::function<void()> give_focus;
  };
  const Case cases[] = {
      // What show_main, restore_main and open_settings do.
      {"the framework shows and focuses the window",
       [&] {
         app_.show("main");
         app_.set_focus("main");
       }},
      // What take_foreground ends with, and what an application switch does.
      {"the system activates the window", [&] { ::SetForegroundWindow(main); }},
      {"the window itself takes the focus", [&] { ::SetFocus(main); }},
      // What open_settings does to a settings window that is already open.
      {"the framework focuses the window again once it is in front",
       [&] {
         ::SetForegroundWindow(main);
         settle();
         app_.set_focus("main");
       }},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const bool taken = succeeds_in_front(main, [&] {
      focus_elsewhere();
      standin.clear_calls();
      row.give_focus();
      return pump_until([&] { return ::GetFocus() == page; }, 1000);
    });
    EXPECT_TRUE(taken) << "the focus is at " << ::GetFocus() << ", the page is " << page << ", the window "
                       << main << "\n" << standin.calls_text();
    EXPECT_TRUE(contains(standin.calls(), "Controller::MoveFocus 0")) << standin.calls_text();
  }
}

TEST_F(HostInWindowsTest, ClosingEachWindowFromItsOwnPageEndsCleanlyTwiceInARow) {
  struct Case {
    const char* label;
    const char* page;
    bool destroyed;  // "main" only hides
  };
  const Case cases[] = {{"settings", "settings.html", true}, {"main", "index.html", false}};
  for (const Case& row : cases) {
    for (int round = 1; round <= 2; ++round) {
      SCOPED_TRACE(std::string(row.label) + ", round " + std::to_string(round));
      HWND window = app_.window_exists(row.label) ? this->window(row.label) : open_window(row.label, row.page);
      ASSERT_NE(window, nullptr) << standin.calls_text();
      ASSERT_TRUE(app_.show(row.label).ok());
      settle();
      standin.clear_calls();

      // The page's close button, or Escape: the bridge's window operation "close".
      const std::wstring source = L"https://tovima.invalid/" + sys::to_utf16(row.page);
      ASSERT_EQ(standin.fire_web_message_in(window, source.c_str(), LR"({"kind":"window","id":7,"op":"close"})"), 1);
      const auto closed = [&] {
        return row.destroyed ? !app_.window_exists(row.label) : app_.is_visible(row.label) == false;
      };
      EXPECT_TRUE(pump_until(closed, 3000)) << standin.calls_text();
      settle();

      const std::vector<std::string> calls = standin.calls();
      EXPECT_EQ(standin.faults(), std::vector<std::string>()) << standin.calls_text();
      EXPECT_TRUE(contains(calls, R"(ICoreWebView2::PostWebMessageAsJson {"kind":"reply","id":7,"ok":true,"value":null})"))
          << "the page hears that its close went through\n" << standin.calls_text();
      EXPECT_EQ(contains(calls, "Controller::Close"), row.destroyed) << standin.calls_text();
      EXPECT_EQ(::IsWindow(window) != FALSE, !row.destroyed);
    }
  }
}

}  // namespace
}  // namespace tovima::desktop
