// The launcher window "main": placing, showing, hiding and toggling it, bringing it back
// after a failed start, and the focus and close rules that hide it.
//
// Two deadlines in AppState keep it from hiding itself at the wrong moment: `show_guard`
// (250 ms after a show) and `drag_guard` (while the page drags the window). Losing the focus
// hides the launcher only once both have passed.
//
// Threading: show_main, show_main_guarded, toggle_main and window_event_handler run on the
// main thread; hide_main and restore_main are also called from the threads that finish the
// asynchronous commands (the framework carries their window requests to the main thread).
// Errors of window requests are dropped: a launcher that cannot be moved is still shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "app/launcher/launcher_geometry.h"
#include "desktop/framework/app.h"

namespace tovima::app {

inline constexpr std::string_view main_label = "main";
inline constexpr std::string_view settings_label = "settings";
inline constexpr std::uint64_t show_guard_ms = 250;

// Arms the show guard: losing the focus within the next 250 ms does not hide the launcher.
void arm_show_guard(AppState& state);

// The rectangle for the launcher on the monitor under the pointer (else the window's own
// monitor); nothing when no monitor can be found.
std::optional<LauncherGeometry> launcher_geometry(desktop::App& app, base::Chrome chrome);

// Gives the launcher the size, then the position, of launcher_geometry; without a monitor
// it keeps both.
void place_main(desktop::App& app, base::Chrome chrome);

// Closes the settings window if open, places, dresses, shows and focuses the launcher, and
// tells the pages with "tovima://shown".
void show_main(desktop::App& app, AppState& state, base::Chrome chrome);
// Arms the show guard, then show_main with the current chrome setting (the tray).
void show_main_guarded(desktop::App& app, AppState& state);
void hide_main(desktop::App& app);
// Hides the launcher when it is visible, else shows it (the shortcut, a second start).
void toggle_main(desktop::App& app, AppState& state);
// Shows the launcher again as it was, after a failed launch or reveal; the caller arms
// the show guard first.
void restore_main(desktop::App& app);

// The framework's handler for every window's events; acts on "main" only.
void window_event_handler(desktop::App& app, AppState& state, const std::string& label,
                          desktop::WindowEvent& event);

}  // namespace tovima::app
