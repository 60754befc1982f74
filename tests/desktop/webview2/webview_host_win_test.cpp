// The WebView2 host under Wine, against the stand-in runtime (tests/desktop/webview2/webview2_standin):
// the real loader finds it through WEBVIEW2_BROWSER_EXECUTABLE_FOLDER, and the real host
// drives it. The stand-in records every call it receives and fires the runtime's events.
#include "desktop/webview2/webview_host_win.h"

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "desktop/bridge/bridge_script.h"
#include "support/fake_app.h"
#include "support/message_pump_win.h"
#include "support/scoped_env_var.h"
#include "support/webview2_standin_win.h"
#include "sys/utf16.h"

namespace tovima::desktop {
namespace {

using test_support::FakeApp;
using test_support::ScopedEnvVar;
using test_support::StandInRuntime;
using test_support::standin_runtime_folder;

// A message-only window for the host under test to attach a page to. It never appears on screen,
// yet has a real handle and a size the host can be checked against.
class HostWindow {
 public:
  HostWindow() {
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = DefWindowProcW;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"TovimaHostTest";
    // The result is ignored on purpose of reuse: a second HostWindow in the same process registers
    // the name again, which fails, and the class from the first call still serves CreateWindowExW.
    RegisterClassW(&window_class);
    // WS_POPUP has no frame, so the client area is the full 640 by 92, the same numbers the tests
    // expect in "Controller::put_Bounds 0,0,640,92".
    window_ = CreateWindowExW(0, L"TovimaHostTest", L"host test", WS_POPUP, 0, 0, 640, 92, HWND_MESSAGE,
                              nullptr, window_class.hInstance, nullptr);
  }
  ~HostWindow() { DestroyWindow(window_); }
  std::uintptr_t handle() const { return reinterpret_cast<std::uintptr_t>(window_); }

 private:
  HWND window_ = nullptr;
};

// Knows exactly one address and compares it whole. Anything else, settings.html on our own origin
// included, gets 403 with no headers and an empty body.
HttpAnswer answer_for_test(std::string_view uri) {
  if (uri == "https://tovima.invalid/index.html") {
    return {200, "OK", {{"Content-Type", "text/html"}, {"Content-Security-Policy", "default-src 'self'"}},
            "<!doctype html><title>t</title>"};
  }
  return {403, "Forbidden", {}, {}};
}

class WebViewHostTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(standin.load(), "");
    // ARuntimeThatFailsLeavesTheProgramRunningWithOneLine sets a failing result. Setting S_OK here
    // keeps a test from depending on what an earlier one chose.
    standin.set_create_result(S_OK);
    standin.clear_calls();
    WindowDeclaration declaration;
    declaration.label = "main";
    // The declared size repeats that of HostWindow, so the window and its declaration agree on the
    // expected bounds.
    app.add_window(declaration).size = {640, 92};
  }

  // The dispatcher captures the fixture, so a host built from these options must be gone before
  // the fixture is. The tests keep to this with a local host or with the reset in
  // LoadedHostTest::TearDown.
  WebViewHostOptions options() {
    WebViewHostOptions result;
    result.dispatcher = [this](CommandCall call) {
      // Returning false before recording anything tells the host that no such command exists, and
      // the host then answers the page with an error itself.
      if (call.name != "echo") return false;
      dispatched.push_back(call.name);
      // Echoes the arguments back as the reply. std::get throws unless the payload holds JSON, so
      // an echo message has to carry JSON arguments.
      call.responder.resolve(std::get<nlohmann::json>(call.payload));
      return true;
    };
    result.answer_request = answer_for_test;
    result.user_data_folder = "C:\\users\\test\\Tovima\\WebView2";
    return result;
  }

  std::vector<std::string> calls() const { return standin.calls(); }

  // Declared first and so destroyed last, after the window and the app.
  StandInRuntime standin;
  FakeApp app;
  HostWindow window;
  std::vector<std::string> dispatched;
};

// Checks the whole start-up sequence in order, from creating the environment to the first
// navigation.
TEST_F(WebViewHostTest, CreatesTheWebViewPutsItsSettingsAndLoadsThePageWithTheBridge) {
  const ScopedEnvVar folder("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", standin_runtime_folder());
  WebView2Host host(app, options());
  ASSERT_TRUE(host.open_page("main", window.handle(), "index.html").ok());
  // A good result from open_page does not mean the web view exists yet. The runtime's completions
  // arrive through the message loop, so the test pumps until the host reports that the page is
  // loading.
  ASSERT_TRUE(test_support::pump_until([&] { return host.page_loading("main"); })) << standin.calls_text();
  EXPECT_FALSE(host.unavailable());

  // The comparison is exact, so an added, missing or reordered call fails the test. Settings,
  // event handlers and the document-created script have to come before Navigate, because the
  // script runs only in documents created after it was added.
  const std::vector<std::string> expected = {
      "CreateWebViewEnvironmentWithOptionsInternal 1 1 C:\\users\\test\\Tovima\\WebView2 no-options",
      "Environment::CreateCoreWebView2Controller",
      "Controller2::put_DefaultBackgroundColor 0 0 0 0",
      "Controller::put_Bounds 0,0,640,92",
      "Controller::put_IsVisible 0",
      "Controller::get_CoreWebView2",
      "ICoreWebView2::get_Settings",
      "Settings::put_IsScriptEnabled 1",
      "Settings::put_IsWebMessageEnabled 1",
      "Settings::put_AreDefaultContextMenusEnabled 0",
      "Settings::put_IsStatusBarEnabled 0",
      "Settings::put_IsZoomControlEnabled 0",
      "Settings::put_AreDevToolsEnabled 0",
      "Settings::put_AreBrowserAcceleratorKeysEnabled 0",
      "ICoreWebView2::add_WebMessageReceived",
      "ICoreWebView2::add_WebResourceRequested",
      "ICoreWebView2::AddWebResourceRequestedFilter * 0",
      "ICoreWebView2::add_NavigationStarting",
      "ICoreWebView2::add_NewWindowRequested",
      "ICoreWebView2::AddScriptToExecuteOnDocumentCreated",
      "ICoreWebView2::Navigate https://tovima.invalid/index.html",
  };
  EXPECT_EQ(calls(), expected);
  EXPECT_EQ(sys::to_utf8(standin.script()), bridge_script_text());
}

// Starts each test with the page "main" already loaded and an empty call log, so expectations list
// only what the test itself caused.
class LoadedHostTest : public WebViewHostTest {
 protected:
  void SetUp() override {
    WebViewHostTest::SetUp();
    // The variable has to be set before the host is built: constructing a host is already enough
    // to look for the runtime, as AFolderWithoutTheLibraryCountsAsMissing shows.
    folder_.emplace("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", standin_runtime_folder());
    host_.emplace(app, options());
    ASSERT_TRUE(host_->open_page("main", window.handle(), "index.html").ok());
    ASSERT_TRUE(test_support::pump_until([&] { return host_->page_loading("main"); })) << standin.calls_text();
    standin.clear_calls();
  }
  void TearDown() override {
    host_.reset();
    folder_.reset();
  }

  std::optional<ScopedEnvVar> folder_;
  std::optional<WebView2Host> host_;
};

TEST_F(LoadedHostTest, AnswersRequestsThroughTheAssetProtocolAndReadsBackTheStream) {
  wchar_t headers[512] = {};
  char body[256] = {};
  // Starts at -1 so that an untouched value cannot pass for an empty body, whose size is 0.
  int body_size = -1;
  EXPECT_EQ(standin.fire_resource_request(L"https://tovima.invalid/index.html", headers, 512, body, 256, &body_size), 200);
  EXPECT_EQ(std::string(body, body_size), "<!doctype html><title>t</title>");
  // The headers are joined by CRLF in the order answer_for_test lists them, with none after the
  // last.
  EXPECT_EQ(sys::to_utf8(headers), "Content-Type: text/html\r\nContent-Security-Policy: default-src 'self'");

  EXPECT_EQ(standin.fire_resource_request(L"https://example.com/x.js", headers, 512, body, 256, &body_size), 403);
  EXPECT_EQ(body_size, 0);
}

// Message 4 reaches the dispatcher, which echoes {"q":"co"} into the reply with the same id.
// Message 5 names an unknown command, so the dispatcher returns false, nothing is added to
// dispatched, and the host sends the "not found" reply.
TEST_F(LoadedHostTest, RoutesWebMessagesToTheDispatcherAndPostsTheReplyBack) {
  ASSERT_EQ(standin.fire_web_message(L"https://tovima.invalid/index.html",
                                     LR"({"kind":"invoke","id":4,"command":"echo","args":{"q":"co"}})"),
            1);
  standin.fire_web_message(L"https://tovima.invalid/index.html", LR"({"kind":"invoke","id":5,"command":"nope"})");
  EXPECT_EQ(dispatched, std::vector<std::string>{"echo"});
  EXPECT_EQ(calls(), (std::vector<std::string>{
                         R"(ICoreWebView2::PostWebMessageAsJson {"kind":"reply","id":4,"ok":true,"value":{"q":"co"}})",
                         R"(ICoreWebView2::PostWebMessageAsJson {"kind":"reply","id":5,"ok":false,"error":"command \"nope\" not found"})",
                     }));
}

TEST_F(LoadedHostTest, RepliesFromOtherThreadsArriveThroughTheMainThread) {
  std::optional<Responder> kept;
  WebViewHostOptions later_options = options();
  // The host from SetUp was built with the echo dispatcher, so it is replaced by one whose
  // dispatcher holds on to the responder.
  host_.reset();
  later_options.dispatcher = [&](CommandCall call) {
    // Keeping a copy and returning true accepts the command without answering it, which leaves the
    // reply open after the dispatcher has returned.
    kept.emplace(call.responder);
    return true;
  };
  host_.emplace(app, later_options);
  ASSERT_TRUE(host_->open_page("main", window.handle(), "index.html").ok());
  ASSERT_TRUE(test_support::pump_until([&] { return host_->page_loading("main"); }));
  standin.clear_calls();
  standin.fire_web_message(L"https://tovima.invalid/index.html", LR"({"kind":"invoke","id":9,"command":"later"})");
  ASSERT_TRUE(kept);
  // Joining at once means resolve has finished before the next check, so an empty log shows the
  // reply was queued, not merely late.
  std::thread([&] { kept->resolve(42); }).join();
  EXPECT_TRUE(calls().empty()) << "a worker thread never touches the web view";
  // Exactly one task was posted to the app. Running it here, on the test's own thread, is what
  // sends the reply to the page.
  EXPECT_EQ(app.run_posted(), 1u);
  EXPECT_EQ(calls(), (std::vector<std::string>{R"(ICoreWebView2::PostWebMessageAsJson {"kind":"reply","id":9,"ok":true,"value":42})"}));
}

TEST_F(LoadedHostTest, StaysOnOurOriginAndOpensNoWindows) {
  EXPECT_EQ(standin.fire_navigation(L"https://example.com/"), 1);
  EXPECT_EQ(standin.fire_navigation(L"https://tovima.invalid.example.com/index.html"), 1);
  // Our own origin goes ahead and leaves no entry, which is why the log below holds two navigation
  // lines for three navigations.
  EXPECT_EQ(standin.fire_navigation(L"https://tovima.invalid/settings.html"), 0);
  EXPECT_EQ(standin.fire_new_window(L"https://example.com/"), 1);
  EXPECT_EQ(calls(), (std::vector<std::string>{"NavigationStartingEventArgs flag 1", "NavigationStartingEventArgs flag 1",
                                               "NewWindowRequestedEventArgs flag 1"}));
}

TEST_F(LoadedHostTest, FollowsTheWindowAndCarriesEvents) {
  host_->window_focused("main");
  host_->window_visibility_changed("main", true);
  host_->window_resized("main");
  standin.fire_web_message(L"https://tovima.invalid/index.html", LR"({"kind":"listen","id":1,"event":"tovima://shown"})");
  host_->emit("tovima://shown", nullptr);
  host_->emit("tovima://icons", nlohmann::json::object());
  EXPECT_EQ(calls(), (std::vector<std::string>{
                         "Controller::MoveFocus 0",
                         "Controller::put_IsVisible 1",
                         "Controller::put_Bounds 0,0,640,92",
                         "Controller::NotifyParentWindowPositionChanged",
                         R"(ICoreWebView2::PostWebMessageAsJson {"kind":"reply","id":1,"ok":true,"value":null})",
                         R"(ICoreWebView2::PostWebMessageAsJson {"kind":"event","event":"tovima://shown","payload":null})",
                     }));
  host_->close_page("main");
  EXPECT_EQ(calls().back(), "Controller::Close");
}

// Lets the loop deliver what the runtime posted to it.
void settle() { test_support::pump_until([] { return false; }, 200); }

// What the host obtains from the runtime for a loaded page besides its controller and web
// view: the settings, and the arguments, requests and responses of the page's events.
void use_the_page(const StandInRuntime& standin) {
  wchar_t headers[512] = {};
  char body[256] = {};
  int body_size = -1;
  // Asks for index.html although the page is settings.html, because that is the one address
  // answer_for_test serves with 200.
  EXPECT_EQ(standin.fire_resource_request(L"https://tovima.invalid/index.html", headers, 512, body, 256, &body_size), 200);
  EXPECT_EQ(standin.fire_resource_request(L"https://example.com/x.js", headers, 512, body, 256, &body_size), 403);
  const wchar_t* source = L"https://tovima.invalid/settings.html";
  EXPECT_EQ(standin.fire_web_message(source, LR"({"kind":"invoke","id":1,"command":"echo","args":1})"), 1);
  EXPECT_EQ(standin.fire_web_message(source, LR"({"kind":"listen","id":2,"event":"tovima://shown"})"), 1);
  EXPECT_EQ(standin.fire_navigation(L"https://tovima.invalid/settings.html"), 0);
  EXPECT_EQ(standin.fire_navigation(L"https://example.com/"), 1);
  EXPECT_EQ(standin.fire_new_window(L"https://example.com/"), 1);
}

// Counts runtime objects around a host's life. A page must give back its two when closed, and the
// host the rest when it is destroyed.
TEST_F(WebViewHostTest, AClosedPageLeavesNoRuntimeObjectAndTheHostNoneOnceItEnds) {
  const ScopedEnvVar folder("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", standin_runtime_folder());
  const int before_host = standin.live_objects();
  {
    WebView2Host host(app, options());
    ASSERT_TRUE(host.open_page("main", window.handle(), "index.html").ok());
    ASSERT_TRUE(test_support::pump_until([&] { return host.page_loading("main"); })) << standin.calls_text();
    // The baseline for both rows: 3 objects above before_host. Closing the settings page must
    // return to this number, which leaves the environment and the main page alive.
    const int with_main = standin.live_objects();
    EXPECT_EQ(with_main - before_host, 3) << "the environment, and the controller and web view of the page";

    WindowDeclaration declaration;
    declaration.label = "settings";
    app.add_window(declaration);
    const HostWindow settings_window;
    struct Case {
      const char* name;
      bool loaded;  // else closed before the runtime has made its web view
    };
    // Both rows use the same host and label, so the second also shows that a closed page can be
    // opened again.
    for (const Case& row : {Case{"a page that loaded and was used", true}, Case{"a page closed at once", false}}) {
      SCOPED_TRACE(row.name);
      standin.clear_calls();
      ASSERT_TRUE(host.open_page("settings", settings_window.handle(), "settings.html").ok());
      // The unloaded row does not pump before closing, so its web view is still being made when
      // close_page runs.
      if (row.loaded) {
        ASSERT_TRUE(test_support::pump_until([&] { return host.page_loading("settings"); })) << standin.calls_text();
        EXPECT_EQ(standin.live_objects() - with_main, 2) << "its controller and web view";
        use_the_page(standin);
      }
      host.close_page("settings");
      settle();  // a web view still on its way arrives meanwhile
      EXPECT_EQ(standin.live_objects(), with_main) << standin.calls_text();
      EXPECT_EQ(standin.faults(), std::vector<std::string>()) << standin.calls_text();
    }
  }
  settle();
  // The main page was never closed by hand, so reaching the starting count means the host's
  // destructor let go of its controller, its web view and the environment.
  EXPECT_EQ(standin.live_objects(), before_host);
}

TEST_F(WebViewHostTest, WithoutARuntimeTheProgramRunsOnAndSaysSoOnce) {
  // No folder variable and, in the test prefix, no EdgeUpdate keys: nothing to load.
  const ScopedEnvVar no_folder("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", std::nullopt);
  // Capturing starts before the host exists, since its constructor may already write the message.
  testing::internal::CaptureStderr();
  {
    WebView2Host host(app, options());
    // Opening still succeeds, and the focus and event calls after it must be harmless without a
    // web view.
    EXPECT_TRUE(host.open_page("main", window.handle(), "index.html").ok());
    host.window_focused("main");
    host.emit("tovima://shown", nullptr);
    EXPECT_TRUE(host.unavailable());
    EXPECT_FALSE(host.page_loading("main"));
  }
  // Equality with the whole captured text, read after the host is gone, proves the line appears
  // once despite the several calls.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "tovima: the pages cannot be shown, the WebView2 runtime is unavailable: "
            "no installed runtime was found\n");
}

TEST_F(WebViewHostTest, ARuntimeThatFailsLeavesTheProgramRunningWithOneLine) {
  const ScopedEnvVar folder("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", standin_runtime_folder());
  // Has to follow SetUp, which sets S_OK, and precede the host. The code shows up in the message
  // as 0x80070005.
  standin.set_create_result(E_ACCESSDENIED);
  testing::internal::CaptureStderr();
  {
    WebView2Host host(app, options());
    EXPECT_TRUE(host.open_page("main", window.handle(), "index.html").ok());
    WindowDeclaration declaration;
    declaration.label = "settings";
    app.add_window(declaration);
    // A second page after the failure must neither print another line nor try the runtime again,
    // which the single recorded call confirms.
    EXPECT_TRUE(host.open_page("settings", window.handle(), "settings.html").ok());
    EXPECT_TRUE(host.unavailable());
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "tovima: the pages cannot be shown, the WebView2 runtime is unavailable: "
            "the runtime refused to start (0x80070005)\n");
  EXPECT_EQ(calls().size(), 1u) << "only the entry point was called";
}

TEST_F(WebViewHostTest, AFolderWithoutTheLibraryCountsAsMissing) {
  const ScopedEnvVar folder("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", "C:\\no-such-runtime");
  // Merely building and destroying the host is enough to produce the message; no page is opened.
  testing::internal::CaptureStderr();
  { WebView2Host host(app, options()); }
  const std::string said = testing::internal::GetCapturedStderr();
  // Finding the prefix at position 0 checks how the text starts. The next check looks for the full
  // library path, built from the folder in the variable, so the wording between them stays free.
  EXPECT_EQ(said.rfind("tovima: ", 0), 0u) << said;
  EXPECT_NE(said.find("C:\\no-such-runtime\\EBWebView\\x64\\EmbeddedBrowserWebView.dll is missing"),
            std::string::npos) << said;
}

}  // namespace
}  // namespace tovima::desktop
