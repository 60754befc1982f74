/*
 * Wires the icon workers to the shell extractors, which rely on the COM apartment icon_worker_loop
 * opens.
 */
#include "index/icon_extract.h"
#include "index/icon_worker.h"

namespace tovima::index {

IconMaker system_icon_maker() {
  IconMaker maker;
  maker.cache_dir = icon_cache_dir;
  maker.extract = extract_item_icon;
  maker.type_icon = extract_type_icon;
  return maker;
}

}  // namespace tovima::index
