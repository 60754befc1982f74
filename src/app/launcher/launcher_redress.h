// Dressing the launcher window again for a new window style: its size and place (acrylic
// has no shadow margins), its backdrop and its corners. Used when the `chrome` setting
// changes; the setup hook dresses the window the first time. Main thread only.
#pragma once

#include <functional>

#include "app/launcher/window_dressing.h"
#include "base/settings.h"
#include "desktop/framework/app.h"

namespace tovima::app {

// The native dressing calls, as values so that tests can see which ran and in what order.
struct ChromeDressing {
  std::function<void(NativeHandle)> apply_backdrop = &app::apply_backdrop;
  std::function<void(NativeHandle)> clear_backdrop = &app::clear_backdrop;
  std::function<void(NativeHandle, EffectiveChrome)> apply_corner_preference =
      &app::apply_corner_preference;
};

// Nothing happens without a window "main". The geometry for `chrome` on the monitor under
// the pointer is set when there is one (size, then position); with a native handle, the
// acrylic backdrop is applied for an effective acrylic style and every backdrop switched
// off otherwise, then the corner preference follows. Failures are ignored.
void redress_launcher(desktop::App& app, base::Chrome chrome, const ChromeDressing& dressing);

}  // namespace tovima::app
