/*
 * Decides where the launcher appears, when it is shown and when losing the focus may hide it.
 * Showing runs in a fixed order: close the settings window, place, style, show, focus, then emit
 * the shown event. The guards in AppState are absolute times on the base::now_ms clock; the show
 * and toggle paths write show_guard, and window_event_handler compares both guards with the
 * current time.
 */
#include "app/launcher/launcher_window.h"

#include <chrono>

#include "app/launcher/chrome.h"
#include "app/launcher/foreground.h"
#include "base/clock.h"
#include "base/page_events.h"
#include "base/trace.h"

namespace tovima::app {
namespace {

base::Chrome current_chrome(const AppState& state) { return state.settings.read()->chrome; }

std::optional<desktop::Monitor> monitor_under_pointer(desktop::App& app) {
  const std::optional<desktop::CursorPoint> cursor = app.cursor_position();
  if (!cursor) return std::nullopt;
  return app.monitor_at({pointer_coordinate(cursor->x), pointer_coordinate(cursor->y)});
}

}  // namespace

void arm_show_guard(AppState& state) {
  // Stores a deadline, not a duration: armed at 10000, the guard ends at 10250, and arming again
  // replaces the earlier deadline.
  state.show_guard.store(base::now_ms() + show_guard_ms);
}

std::optional<LauncherGeometry> launcher_geometry(desktop::App& app, base::Chrome chrome) {
  std::optional<desktop::Monitor> monitor = monitor_under_pointer(app);
  // Reached both when the cursor position is unavailable and when no monitor lies under it.
  if (!monitor) monitor = app.monitor_of(main_label);
  if (!monitor) return std::nullopt;
  const MonitorArea area{monitor->position.x, monitor->position.y, monitor->size.width,
                         monitor->size.height, monitor->scale_factor};
  return geometry_on_monitor(area, effective_chrome(chrome));
}

void place_main(desktop::App& app, base::Chrome chrome) {
  if (const std::optional<LauncherGeometry> geometry = launcher_geometry(app, chrome)) {
    app.set_size(main_label, {geometry->width, geometry->height});
    app.set_position(main_label, {geometry->x, geometry->y});
  }
}

void show_main(desktop::App& app, AppState& state, base::Chrome chrome) {
  const auto started = std::chrono::steady_clock::now();
  if (!app.window_exists(main_label)) return;

  if (app.window_exists(settings_label)) {
    base::trace("close_settings: fechando a configuracao");
    app.close(settings_label);
    // Closing the settings window hands the focus around; do not let that hide us.
    arm_show_guard(state);
  }

  // Placed while still hidden when coming from toggle_main, so the launcher does not first appear
  // at its old spot and then jump.
  place_main(app, chrome);

  const std::optional<NativeHandle> handle = app.native_handle(main_label);
  if (handle) apply_tool_window_style(*handle);
  app.show(main_label);
  app.set_focus(main_label);
  if (handle) {
    // Showing can bring the default styles back; dress again, then take the foreground.
    apply_tool_window_style(*handle);
    take_foreground(*handle);
    apply_corner_preference(*handle, effective_chrome(chrome));
  }
  app.emit(base::shown_event, nullptr);

  if (base::trace_enabled()) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    base::trace_plain("show em " + std::to_string(elapsed.count()) + "us");
  }
}

void show_main_guarded(desktop::App& app, AppState& state) {
  arm_show_guard(state);
  show_main(app, state, current_chrome(state));
}

void hide_main(desktop::App& app) { app.hide(main_label); }

void toggle_main(desktop::App& app, AppState& state) {
  // Armed before the visibility check, because show_main arms the guard itself only when it closes
  // a settings window.
  arm_show_guard(state);
  const base::Chrome chrome = current_chrome(state);
  if (app.is_visible(main_label) == true) {
    hide_main(app);
  } else {
    show_main(app, state, chrome);
  }
}

void restore_main(desktop::App& app) {
  if (!app.window_exists(main_label)) return;
  // There is no place_main here, so the window returns where it was, even if the pointer has since
  // moved to another monitor.
  app.show(main_label);
  app.set_focus(main_label);
  if (const std::optional<NativeHandle> handle = app.native_handle(main_label)) {
    take_foreground(*handle);
  }
}

void window_event_handler(desktop::App& app, AppState& state, const std::string& label,
                          desktop::WindowEvent& event) {
  if (label != main_label) return;
  const std::uint64_t now = base::now_ms();
  switch (event.kind) {
    case desktop::WindowEventKind::Focused:
      // The focus comes back after a page-started drag: the drag is over, and the
      // hand-over that follows must not hide the launcher.
      if (now < state.drag_guard.load()) state.show_guard.store(now + show_guard_ms);
      state.drag_guard.store(0);
      break;
    case desktop::WindowEventKind::Unfocused:
      // A guarded focus loss is dropped, not postponed: nothing hides the launcher when the
      // deadline passes later. With a show guard of 1250 and no drag, a loss at 1249 is ignored
      // and one at 1250 hides.
      if (now < state.show_guard.load() || now < state.drag_guard.load()) return;
      app.hide(main_label);
      break;
    case desktop::WindowEventKind::CloseRequested:
      // The launcher lives as long as the process; closing it only hides it.
      event.prevent_close();
      app.hide(main_label);
      break;
    // Nothing to adjust here, since show_main computes the geometry from the monitor's scale each
    // time.
    case desktop::WindowEventKind::ScaleChanged:
      break;
  }
}

}  // namespace tovima::app
