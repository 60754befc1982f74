// A page's window as the bridge operates it, carried out through the application's window
// API by label. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "desktop/bridge/bridge_router.h"
#include "desktop/framework/app.h"

namespace tovima::desktop {

// When the page's own close reaches its window. A runtime that delivers the page's
// messages from inside its own event (WebView2) must not see the window and its web view
// destroyed before that event returns: its host closes from the loop.
enum class PageClose { AtOnce, FromTheLoop };

class AppBridgeWindow final : public BridgeWindow {
 public:
  // `start_drag` is the native move of this window (the framework's API has none).
  // `app` must outlive this object.
  AppBridgeWindow(App& app, std::string label, std::function<void()> start_drag,
                  PageClose page_close = PageClose::AtOnce);

  std::string label() const override { return label_; }
  base::Result<double> scale_factor() override;
  base::Result<PhysicalSize> inner_size() override;
  WindowStatus set_size(PhysicalSize size) override;
  WindowStatus show() override;
  WindowStatus set_focus() override;
  WindowStatus close() override;
  void start_dragging() override;

 private:
  std::string missing() const;

  App& app_;
  std::string label_;
  std::function<void()> start_drag_;
  PageClose page_close_;
};

}  // namespace tovima::desktop
