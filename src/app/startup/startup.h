// The loading half of start-up, on the main thread before any thread of the program's own
// exists: the three data files, the first catalogue and the one AppState.
//
// Nothing here can fail and nothing is written: a missing, unreadable or undecodable file
// gives its default (default settings, empty statistics, five empty lists) without a
// message. No scan happens; the first searches are answered from the stored lists until the
// indexer's first full scan replaces the catalogue.
#pragma once

#include <filesystem>

#include "app/app_state.h"
#include "base/settings.h"
#include "model/entry.h"
#include "model/usage.h"

namespace tovima::app {

struct StartupFiles {
  base::Settings settings;
  model::Usage usage;
  model::Sources sources;  // as read from "index.bin"
};

// "settings.json", "usage.json" and "index.bin" of the data folder, read in this order.
StartupFiles load_startup_files();
StartupFiles load_startup_files_from(const std::filesystem::path& data_folder);

// What the setup hook is handed once the loop runs: the stored lists (they move on to the
// indexer as its starting lists), the settings as loaded and the shared state.
struct StartupCapture {
  model::Sources sources;
  base::Settings settings;
  SharedAppState state;
};

// Merges the stored lists with the loaded source switches into the first catalogue and
// creates AppState from it: no counts, empty last query and slots, guards 0, not indexing.
StartupCapture build_startup_state(StartupFiles files);

}  // namespace tovima::app
