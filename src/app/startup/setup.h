// The setup hook: called once on the main thread when the event loop is ready and the
// launcher window exists. In a fixed order it starts the icon workers, the indexer, the
// Start Menu watcher with its debounce thread and the daily rescan, fills AppState's two
// set-once slots, asks for the first full scan, dresses the launcher window, registers the
// global shortcuts, creates the tray icon, matches start with Windows to the settings and
// starts the update loop.
//
// Only the tray can make it fail; the framework then ends the process. Every thread it
// starts runs until the process ends (none is joined).
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "app/startup/startup.h"
#include "desktop/framework/app.h"
#include "desktop/framework/tray.h"
#include "index/icon_worker.h"
#include "index/indexer.h"
#include "index/refresh_threads.h"

namespace tovima::app {

// What the hook reaches outside the application: the real system's in the program
// (system_setup_effects), scripted ones in tests.
struct SetupEffects {
  index::IconMaker icon_maker;             // its emit is filled by the hook
  index::IndexerEffects indexer_effects;   // its clear_icons and emit are filled by the hook
  std::function<std::vector<std::filesystem::path>()> start_menu_roots;
  // Watches every root recursively, calling watch_callback with `signals` on each change,
  // for the rest of the process; false when no watcher could be created (a root that
  // cannot be watched is skipped silently).
  std::function<bool(const std::vector<std::filesystem::path>& roots, index::ChangeSender signals)>
      watch_start_menu;
  std::optional<desktop::IconImage> window_icon;  // the tray icon's image
  std::function<void(desktop::App&, const SharedAppState&)> spawn_update_check;
};

// The effects of the running system. Windows build: the shell, the data folder, the
// Start Menu folders and the folder watcher; the native build watches nothing.
SetupEffects system_setup_effects();

desktop::Status setup_app(desktop::App& app, StartupCapture capture, SetupEffects effects);

}  // namespace tovima::app
