/*
 * Moves an existing launcher window to a new style, geometry first and native dressing second, the
 * latter through the calls in ChromeDressing. A missing monitor skips only the geometry, a missing
 * handle only the dressing.
 */
#include "app/launcher/launcher_redress.h"

#include <optional>

#include "app/launcher/launcher_window.h"

namespace tovima::app {

void redress_launcher(desktop::App& app, base::Chrome chrome, const ChromeDressing& dressing) {
  if (!app.window_exists(main_label)) return;
  // Acrylic draws no shadow margins, so the window's size changes with the style.
  if (const std::optional<LauncherGeometry> geometry = launcher_geometry(app, chrome)) {
    app.set_size(main_label, {geometry->width, geometry->height});
    app.set_position(main_label, {geometry->x, geometry->y});
  }
  const std::optional<NativeHandle> handle = app.native_handle(main_label);
  if (!handle) return;
  const EffectiveChrome effective = effective_chrome(chrome);
  if (effective == EffectiveChrome::Acrylic) {
    dressing.apply_backdrop(*handle);
  } else {
    // Glass and solid share this path, so changing between them clears again.
    dressing.clear_backdrop(*handle);
  }
  dressing.apply_corner_preference(*handle, effective);
}

}  // namespace tovima::app
