// The stand-in runtime's own bookkeeping, which the host's tests rely on: it counts an object
// it handed out until the object's last Release, and an object released once too often
// shows up as a fault in its log instead of crashing the test.
#include "support/webview2_standin_win.h"

#include <gtest/gtest.h>

#include "desktop/webview2/webview2_callback_win.h"
#include "desktop/webview2/webview2_loader_win.h"
#include "support/message_pump_win.h"
#include "support/scoped_env_var.h"

namespace tovima::test_support {
namespace {

using desktop::wv2::ICoreWebView2Environment;

TEST(StandInRuntime, CountsAnObjectUntilItsLastReleaseAndLogsAReleaseTooMany) {
  StandInRuntime standin;
  ASSERT_EQ(standin.load(), "");
  const ScopedEnvVar folder("WEBVIEW2_BROWSER_EXECUTABLE_FOLDER", standin_runtime_folder());
  auto loaded = desktop::load_webview2_runtime();
  ASSERT_TRUE(std::holds_alternative<desktop::LoadedRuntime>(loaded));

  ICoreWebView2Environment* environment = nullptr;
  auto handler = desktop::wv2::EnvironmentCompleted::make([&](HRESULT, ICoreWebView2Environment* created) {
    if (created) created->AddRef();
    environment = created;
    return S_OK;
  });
  const int before = standin.live_objects();
  const auto& runtime = std::get<desktop::LoadedRuntime>(loaded);
  ASSERT_EQ(desktop::create_webview2_environment(runtime, L"C:\\users\\test", handler.get()), S_OK);
  ASSERT_TRUE(pump_until([&] { return environment != nullptr; }));
  EXPECT_EQ(standin.live_objects(), before + 1) << "ours alone: the runtime let go of its own";

  environment->AddRef();
  environment->Release();
  EXPECT_EQ(standin.live_objects(), before + 1);
  standin.clear_calls();
  environment->Release();
  EXPECT_EQ(standin.live_objects(), before);
  EXPECT_EQ(standin.calls(), std::vector<std::string>());

  environment->Release();
  EXPECT_EQ(standin.live_objects(), before);
  EXPECT_EQ(standin.calls(), std::vector<std::string>{"fault: slot 2 called on Environment after its last Release"});
}

}  // namespace
}  // namespace tovima::test_support
