/*
 * Passes a page's window operations to the application under a stored label and translates the
 * outcomes into the bridge's results, where an empty WindowStatus stands for success. Operations
 * are forwarded directly, except that close may be posted to the event loop instead, depending on
 * the PageClose given at construction.
 */
#include "desktop/bridge/app_bridge_window.h"

#include <utility>

namespace tovima::desktop {
namespace {

WindowStatus status_of(const Status& status) {
  if (status.ok()) return std::nullopt;
  return status.error();
}

}  // namespace

AppBridgeWindow::AppBridgeWindow(App& app, std::string label, std::function<void()> start_drag,
                                 PageClose page_close)
    : app_(app), label_(std::move(label)), start_drag_(std::move(start_drag)), page_close_(page_close) {}

std::string AppBridgeWindow::missing() const { return "window \"" + label_ + "\" not found"; }

base::Result<double> AppBridgeWindow::scale_factor() {
  // An empty answer is reported as a window that does not exist.
  if (auto scale = app_.scale_factor(label_)) return *scale;
  return base::fail(missing());
}

base::Result<PhysicalSize> AppBridgeWindow::inner_size() {
  if (auto size = app_.inner_size(label_)) return *size;
  return base::fail(missing());
}

WindowStatus AppBridgeWindow::set_size(PhysicalSize size) { return status_of(app_.set_size(label_, size)); }

WindowStatus AppBridgeWindow::show() { return status_of(app_.show(label_)); }

WindowStatus AppBridgeWindow::set_focus() { return status_of(app_.set_focus(label_)); }

WindowStatus AppBridgeWindow::close() {
  if (page_close_ == PageClose::AtOnce) return status_of(app_.close(label_));
  // The page hears that its close went through; the close itself follows from the loop.
  if (!app_.window_exists(label_)) return missing();
  // The lambda copies the label and refers to the App, not to this object, which may be gone by
  // the time it runs. The result of that later close is dropped because the page has already been
  // answered, which is why the window's existence is checked beforehand.
  if (!app_.post([&app = app_, label = label_] { app.close(label); })) return "the event loop has ended";
  return std::nullopt;
}

void AppBridgeWindow::start_dragging() {
  // An empty function means there is no native move to start; the request then does nothing rather
  // than throw.
  if (start_drag_) start_drag_();
}

}  // namespace tovima::desktop
