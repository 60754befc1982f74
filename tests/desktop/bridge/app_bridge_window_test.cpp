/*
 * Checks the adapter through which a page controls its own window, using a fake application that
 * logs calls and can be told to fail. The adapter holds a label rather than a window, so each
 * operation looks the window up again and reports text if it is gone. An operation without a
 * result returns no value on success and the rejection text on failure.
 */
#include "desktop/bridge/app_bridge_window.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_app.h"

namespace tovima::desktop {
namespace {

using test_support::FakeApp;

TEST(AppBridgeWindow, CarriesThePagesOperationsToItsWindowByLabel) {
  FakeApp app;
  WindowDeclaration declaration;
  declaration.label = "main";
  // A reference into the fake, so the size and scale set below are what the adapter reads.
  FakeApp::Window& window = app.add_window(declaration);
  window.size = {792, 226};
  window.scale_factor = 1.5;
  int drags = 0;
  AppBridgeWindow bridge_window(app, "main", [&] { ++drags; });

  EXPECT_EQ(bridge_window.scale_factor().value(), 1.5);
  EXPECT_EQ(bridge_window.inner_size().value(), (PhysicalSize{792, 226}));
  EXPECT_EQ(bridge_window.set_size({640, 92}), std::nullopt);
  EXPECT_EQ(bridge_window.show(), std::nullopt);
  EXPECT_EQ(bridge_window.set_focus(), std::nullopt);
  bridge_window.start_dragging();
  // Only the three changing operations are logged. Dragging goes to the callback instead of the
  // application, which is why it is counted separately.
  EXPECT_EQ(app.calls(), (std::vector<std::string>{"set_size main 640x92", "show main", "set_focus main"}));
  EXPECT_EQ(drags, 1);
}

TEST(AppBridgeWindow, FailuresBecomeTheRejectionText) {
  FakeApp app;
  AppBridgeWindow gone(app, "settings", nullptr);
  EXPECT_EQ(gone.scale_factor().error(), "window \"settings\" not found");
  EXPECT_EQ(gone.inner_size().error(), "window \"settings\" not found");

  WindowDeclaration declaration;
  declaration.label = "settings";
  app.add_window(declaration);
  app.fail("close", "the window refused");
  AppBridgeWindow settings(app, "settings", nullptr);
  EXPECT_EQ(settings.close(), WindowStatus("the window refused"));
  settings.start_dragging();  // no native move: nothing happens
}

TEST(AppBridgeWindow, APageCloseFromTheLoopLeavesTheWindowUntilTheLoopRunsIt) {
  FakeApp app;
  WindowDeclaration declaration;
  declaration.label = "settings";
  app.add_window(declaration);
  // In this mode a close only queues a job. The window survives until the queued job is run, so it
  // does not vanish beneath the page message that asked for it.
  AppBridgeWindow settings(app, "settings", nullptr, PageClose::FromTheLoop);
  EXPECT_EQ(settings.close(), std::nullopt);
  EXPECT_EQ(app.calls(), std::vector<std::string>{"post"}) << "nothing closes while the page's message runs";
  EXPECT_EQ(app.run_posted(), 1u);
  EXPECT_EQ(app.calls(), (std::vector<std::string>{"post", "close settings"}));

  // What cannot close is refused at once: the window is gone, or the loop has ended.
  EXPECT_EQ(settings.close(), WindowStatus("window \"settings\" not found"));
  // The window is put back so that the ended loop is the only reason left for a refusal.
  app.add_window(declaration);
  app.end_loop();
  EXPECT_EQ(settings.close(), WindowStatus("the event loop has ended"));
}

}  // namespace
}  // namespace tovima::desktop
