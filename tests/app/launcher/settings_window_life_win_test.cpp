// The settings window's whole life under Wine, with the framework's windows and the program's
// page host against the stand-in runtime (tests/desktop/webview2/webview2_standin), opened
// from the tray and closed either by its page or by the shortcut that brings the launcher
// back: each time it closes, the runtime objects obtained for its page must all be let go of.
// With the real runtime a controller or web view kept by mistake keeps its browser
// processes running.
#include <windows.h>

#include <psapi.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/app_context.h"
#include "app/app_state.h"
#include "app/embedded_assets.h"
#include "app/launcher/launcher_window.h"
#include "app/launcher/shortcuts.h"
#include "app/launcher/tray.h"
#include "desktop/assets/asset_protocol.h"
#include "desktop/bridge/page_origin.h"
#include "desktop/framework/app_win.h"
#include "desktop/webview2/webview_host_win.h"
#include "support/message_pump_win.h"
#include "support/scoped_env_var.h"
#include "support/webview2_standin_win.h"
#include "sys/utf16.h"

namespace tovima::app {
namespace {

using test_support::pump_until;
using test_support::ScopedEnvVar;
using test_support::StandInRuntime;

enum class Closing { ByItsPage, ByTheShortcut };

const char* name_of(Closing how) { return how == Closing::ByItsPage ? "closed by its page" : "closed by the shortcut"; }

// The process's working set in bytes, as the system counts it.
SIZE_T working_set() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  return ::K32GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters) ? counters.WorkingSetSize : 0;
}

class SettingsWindowLifeTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(standin.load(), "");
    desktop::WebViewHostOptions options;
    options.dispatcher = [](desktop::CommandCall) { return false; };
    options.answer_request = desktop::asset_request_answerer(context_.assets, context_.security_policy);
    options.user_data_folder = "C:\\users\\test\\Tovima\\WebView2";
    host_.emplace(app_, std::move(options));
    app_.set_page_host(&*host_);

    desktop::WindowDeclaration launcher = context_.launcher_window;
    launcher.visible = false;
    ASSERT_TRUE(app_.create_window(launcher).ok());
    ASSERT_TRUE(pump_until([&] { return host_->page_loading(main_label); })) << standin.calls_text();
  }

  desktop::AppHooks hooks() {
    desktop::AppHooks hooks;
    hooks.identifier = "tovima-test";
    hooks.on_window_event = [this](desktop::App& app, const std::string& label, desktop::WindowEvent& event) {
      window_event_handler(app, state_, label, event);
    };
    return hooks;
  }

  HWND settings_window() {
    const std::optional<std::uintptr_t> handle = app_.native_handle(settings_label);
    return handle ? reinterpret_cast<HWND>(*handle) : nullptr;
  }

  // Opens the settings window from the tray menu and waits until its page loads; then the
  // page does what it does once loaded: fetches every file of the pages, listens to its
  // events, asks for what it shows (commands no dispatcher here knows) and, when
  // `shown`, shows and focuses its window. (Wine waits two seconds for a window manager
  // whenever a shown window goes away, which a hundred rounds cannot afford.)
  bool open_from_the_tray(bool shown) {
    on_tray_menu(app_, state_, "settings");
    if (!pump_until([&] { return host_->page_loading(settings_label); })) return false;
    for (const desktop::EmbeddedAsset& asset : context_.assets.assets) {
      wchar_t headers[1024] = {};
      char body[16] = {};
      int body_size = 0;
      const std::wstring address = sys::to_utf16(desktop::page_url(asset.path));
      if (standin.fire_resource_request(address.c_str(), headers, 1024, body, sizeof body, &body_size) != 200) {
        return false;
      }
    }
    for (const wchar_t* message : {
             LR"({"kind":"listen","id":1,"event":"tovima://settings"})",
             LR"({"kind":"listen","id":2,"event":"tovima://reindexed"})",
             LR"({"kind":"listen","id":3,"event":"tovima://alt-space"})",
             LR"({"kind":"invoke","id":4,"command":"get_settings"})",
             LR"({"kind":"invoke","id":5,"command":"index_stats"})",
         }) {
      if (standin.fire_web_message_in(settings_window(), settings_page, message) != 1) return false;
    }
    if (!shown) return true;
    for (const wchar_t* message :
         {LR"({"kind":"window","id":6,"op":"show"})", LR"({"kind":"window","id":7,"op":"setFocus"})"}) {
      if (standin.fire_web_message_in(settings_window(), settings_page, message) != 1) return false;
    }
    return true;
  }

  bool close(Closing how) {
    if (how == Closing::ByItsPage) {
      // The page's close button, or Escape: the bridge's window operation "close".
      const wchar_t* close_message = LR"({"kind":"window","id":8,"op":"close"})";
      if (standin.fire_web_message_in(settings_window(), settings_page, close_message) != 1) return false;
    } else {
      // Alt+Space while the settings window is open: the launcher comes back and the
      // settings window closes.
      on_shortcut(app_, state_, desktop::ShortcutState::Pressed);
    }
    return pump_until([&] { return !app_.window_exists(settings_label); }, 3000);
  }

  // One opening and closing; false, with what failed added to the test's output, when
  // the window did not open or close, or the runtime saw a fault.
  bool open_and_close(Closing how) {
    standin.clear_calls();
    const bool opened = open_from_the_tray(false);
    EXPECT_TRUE(opened) << name_of(how) << "\n" << standin.calls_text();
    const bool closed = opened && close(how);
    EXPECT_TRUE(!opened || closed) << name_of(how) << "\n" << standin.calls_text();
    const std::vector<std::string> seen = standin.faults();
    EXPECT_EQ(seen, std::vector<std::string>()) << standin.calls_text();
    return closed && seen.empty();
  }

  static constexpr const wchar_t* settings_page = L"https://tovima.invalid/settings.html";

  StandInRuntime standin;
  ScopedEnvVar runtime_folder_{"WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", test_support::standin_runtime_folder()};
  AppContext context_ = app_context(embedded_asset_table());
  AppState state_{base::Settings{}, search::prepare_search_items({}), model::Usage{}};
  // The host outlives the app's windows: the app goes first.
  std::optional<desktop::WebView2Host> host_;
  desktop::WinApp app_{hooks(), "TovimaTest"};
};

TEST_F(SettingsWindowLifeTest, ClosingItLetsGoOfEveryRuntimeObjectObtainedForItsPage) {
  for (const Closing how : {Closing::ByItsPage, Closing::ByTheShortcut, Closing::ByItsPage}) {
    SCOPED_TRACE(name_of(how));
    standin.clear_calls();
    const int before = standin.live_objects();
    ASSERT_TRUE(open_from_the_tray(true)) << standin.calls_text();
    EXPECT_EQ(standin.live_objects() - before, 2) << "the page's controller and web view";
    ASSERT_TRUE(close(how)) << standin.calls_text();
    EXPECT_EQ(standin.live_objects(), before) << standin.calls_text();
    EXPECT_EQ(standin.faults(), std::vector<std::string>()) << standin.calls_text();
  }
}

// The shortcut shows the launcher, which the next opening hides again, and Wine waits two
// seconds for a window manager then: one round in ten takes that way, enough to repeat it.
Closing closing_of_round(int round) { return round % 10 == 9 ? Closing::ByTheShortcut : Closing::ByItsPage; }

TEST_F(SettingsWindowLifeTest, AHundredOpeningsAndClosingsLeaveTheWorkingSetFlat) {
  // The first rounds make what is made once (window classes, the apartment's and the
  // loader's own state, buffers that grow to their size).
  for (int round = 0; round < 10; ++round) ASSERT_TRUE(open_and_close(closing_of_round(round)));
  const int objects_before = standin.live_objects();
  const SIZE_T before = working_set();
  ASSERT_GT(before, 0u);
  for (int round = 0; round < 100; ++round) {
    ASSERT_TRUE(open_and_close(closing_of_round(round))) << "round " << round;
  }
  const SIZE_T after = working_set();
  EXPECT_EQ(standin.live_objects(), objects_before);
  // Even the 23 KB a round that was left behind once the response streams were let go of
  // and no call log was kept would come to 2.3 MB here; a flat line stays far below that.
  const SIZE_T growth = after > before ? after - before : 0;
  EXPECT_LT(growth, SIZE_T{512} * 1024) << "from " << before << " to " << after << " bytes";
}

}  // namespace
}  // namespace tovima::app
