#include "index/index_request.h"

#include "base/source_keys.h"

namespace tovima::index {

std::string index_stats_json(const IndexStats& stats) {
  const std::uint64_t per_source[] = {stats.start_menu, stats.store, stats.app_paths, stats.system,
                                      stats.settings_pages};
  static_assert(std::size(per_source) == base::source_keys.size());
  std::string text = "{\"total\":" + std::to_string(stats.total);
  for (std::size_t i = 0; i < base::source_keys.size(); ++i) {
    text += ",\"";
    text += base::source_keys[i];
    text += "\":";
    text += std::to_string(per_source[i]);
  }
  text += ",\"elapsed_ms\":" + std::to_string(stats.elapsed_ms) + '}';
  return text;
}

}  // namespace tovima::index
