/*
 * Carries out window requests by passing them to the application under the label kept here. The
 * window is named afresh at each call, so one that cannot be found yields an error text.
 */
#include "desktop/app_bridge_window.h"

#include <utility>

namespace tovima::desktop {
namespace {

WindowStatus status_of(const Status& status) {
  // An empty WindowStatus stands for success, the reverse of an optional that holds a result.
  if (status.ok()) return std::nullopt;
  return status.error();
}

}  // namespace

AppBridgeWindow::AppBridgeWindow(App& app, std::string label, std::function<void()> start_drag)
    : app_(app), label_(std::move(label)), start_drag_(std::move(start_drag)) {}

std::string AppBridgeWindow::missing() const { return "window \"" + label_ + "\" not found"; }

WindowResult<double> AppBridgeWindow::scale_factor() {
  // An empty answer is reported as a window that does not exist.
  if (auto scale = app_.scale_factor(label_)) return *scale;
  return missing();
}

WindowResult<PhysicalSize> AppBridgeWindow::inner_size() {
  if (auto size = app_.inner_size(label_)) return *size;
  return missing();
}

WindowStatus AppBridgeWindow::set_size(PhysicalSize size) { return status_of(app_.set_size(label_, size)); }

WindowStatus AppBridgeWindow::show() { return status_of(app_.show(label_)); }

WindowStatus AppBridgeWindow::set_focus() { return status_of(app_.set_focus(label_)); }

WindowStatus AppBridgeWindow::close() { return status_of(app_.close(label_)); }

void AppBridgeWindow::start_dragging() {
  // Calling an empty std::function would throw, so without a drag function the request does
  // nothing.
  if (start_drag_) start_drag_();
}

}  // namespace tovima::desktop
