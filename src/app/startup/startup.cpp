/*
 * Loads the stored files and turns them into the first searchable state. load_startup_files_from
 * takes any folder, and build_startup_state consumes its result.
 */
#include "app/startup/startup.h"

#include <memory>
#include <utility>

#include "base/data_dir.h"
#include "index/index_file.h"
#include "index/merge.h"
#include "index/usage_file.h"
#include "search/catalog.h"

namespace tovima::app {

StartupFiles load_startup_files() { return load_startup_files_from(base::data_dir()); }

StartupFiles load_startup_files_from(const std::filesystem::path& data_folder) {
  StartupFiles files;
  files.settings = base::load_settings_from(data_folder / "settings.json");
  files.usage = index::load_usage_from(data_folder / "usage.json");
  files.sources = index::load_index_from(data_folder / "index.bin");
  return files;
}

StartupCapture build_startup_state(StartupFiles files) {
  search::Catalog catalog =
      search::prepare_search_items(index::merge_sources(files.sources, files.settings.sources));
  StartupCapture capture;
  // The settings are copied because they are moved into the capture below; the usage is moved, as
  // nothing reads it from `files` again.
  capture.state = std::make_shared<AppState>(files.settings, std::move(catalog), std::move(files.usage));
  {
    // Resolved now, so that the first keystroke does not have to.
    const auto first_catalog = capture.state->catalog.read();
    // The temporary from lock() lasts until this statement ends, which covers the whole
    // resolve_for call.
    capture.state->usage.lock()->resolve_for(*first_catalog);
  }
  capture.settings = std::move(files.settings);
  capture.sources = std::move(files.sources);
  return capture;
}

}  // namespace tovima::app
