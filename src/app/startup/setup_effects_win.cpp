/*
 * Supplies the setup hook with the Windows effects, above all a folder watcher that turns
 * directory changes into signals for the debounce thread. It leaves the window icon and the update
 * step unset.
 */
#include "app/startup/setup.h"

#include <memory>
#include <mutex>

#include "desktop/framework/dir_watcher_win.h"
#include "index/start_menu.h"

namespace tovima::app {
namespace {

// The Start Menu watcher lives until the process ends: nothing ever stops watching.
std::unique_ptr<desktop::DirectoryWatcher>& process_watcher() {
  static std::unique_ptr<desktop::DirectoryWatcher> watcher;
  return watcher;
}

bool watch_start_menu(const std::vector<std::filesystem::path>& roots, index::ChangeSender signals) {
  auto created = desktop::DirectoryWatcher::create(
      [signals = std::move(signals)](const desktop::DirectoryChange& change) {
        // The flag is false only for a change that reports an error.
        index::watch_callback(signals, change.kind != desktop::DirectoryChange::Kind::Error);
      });
  if (!created) return false;
  std::unique_ptr<desktop::DirectoryWatcher> watcher = std::move(created).value();
  for (const std::filesystem::path& root : roots) {
    static_cast<void>(watcher->watch(root));  // a root that cannot be watched is skipped
  }
  // Ownership moves to the static holder; left in the local pointer, the watcher would be
  // destroyed on return and the success reported below would be untrue.
  process_watcher() = std::move(watcher);
  return true;
}

}  // namespace

SetupEffects system_setup_effects() {
  SetupEffects effects;
  effects.icon_maker = index::system_icon_maker();
  effects.indexer_effects = index::system_indexer_effects();
  effects.start_menu_roots = [] { return index::start_menu_roots(); };
  effects.watch_start_menu = watch_start_menu;
  return effects;
}

}  // namespace tovima::app
