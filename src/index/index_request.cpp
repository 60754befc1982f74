#include "index/index_request.h"

namespace tovima::index {

std::string index_stats_json(const IndexStats& stats) {
  const std::pair<const char*, std::uint64_t> fields[] = {
      {"total", stats.total},         {"start_menu", stats.start_menu},
      {"store", stats.store},         {"app_paths", stats.app_paths},
      {"system", stats.system},       {"settings_pages", stats.settings_pages},
      {"elapsed_ms", stats.elapsed_ms},
  };
  std::string text = "{";
  for (const auto& [key, value] : fields) {
    if (text.size() > 1) text += ',';
    text += '"';
    text += key;
    text += "\":";
    text += std::to_string(value);
  }
  text += '}';
  return text;
}

}  // namespace tovima::index
