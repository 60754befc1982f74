// The native build has no shell to ask: every extraction finds nothing, so only icons
// already in the "icons" folder are served. Tests give the workers their own maker.
#include "index/icon_worker.h"

namespace tovima::index {

IconMaker system_icon_maker() {
  IconMaker maker;
  maker.cache_dir = icon_cache_dir;
  maker.extract = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
  maker.type_icon = [](std::string_view) -> std::optional<std::string> { return std::nullopt; };
  return maker;
}

}  // namespace tovima::index
