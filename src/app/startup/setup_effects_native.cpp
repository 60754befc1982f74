// The native build has no shell, no Start Menu and no folder watcher: the scanners find
// nothing and nothing is watched. Used only by tests that do not script their own effects.
#include "app/startup/setup.h"

namespace tovima::app {

SetupEffects system_setup_effects() {
  SetupEffects effects;
  effects.icon_maker = index::system_icon_maker();
  effects.indexer_effects = index::system_indexer_effects();
  effects.start_menu_roots = [] { return std::vector<std::filesystem::path>{}; };
  effects.watch_start_menu = [](const std::vector<std::filesystem::path>&, index::ChangeSender) {
    return false;
  };
  return effects;
}

}  // namespace tovima::app
