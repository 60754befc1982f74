#include "desktop/webview2/webview2_callback_win.h"

#include <memory>

#include <gtest/gtest.h>

namespace tovima::desktop::wv2 {
namespace {

// Set by the destructor of what the handler's function holds.
bool function_destroyed = false;
bool destroyed_inside_the_call = false;

struct Held {
  ~Held() { function_destroyed = true; }
};

TEST(WebView2Callback, AHandlerReleasedInsideItsOwnInvokeLivesUntilTheCallReturns) {
  // The runtime's Close lets go of every handler, also of the one whose event is running.
  function_destroyed = false;
  destroyed_inside_the_call = false;
  sys::ComPtr<ICoreWebView2WebMessageReceivedEventHandler> handler;
  handler = WebMessageReceived::make(
      [held = std::make_shared<Held>(), &handler](ICoreWebView2*, ICoreWebView2WebMessageReceivedEventArgs*) {
        handler.reset();  // the last reference
        destroyed_inside_the_call = function_destroyed;
        return S_OK;
      });
  ICoreWebView2WebMessageReceivedEventHandler* raw = handler.get();
  EXPECT_EQ(raw->Invoke(nullptr, nullptr), S_OK);
  EXPECT_FALSE(destroyed_inside_the_call);
  EXPECT_TRUE(function_destroyed) << "released once the call returned";
}

}  // namespace
}  // namespace tovima::desktop::wv2
