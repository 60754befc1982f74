/*
 * Builds the JSON object of an index run's counts, naming the source counts by their position in
 * base::source_keys.
 */
#include "index/index_request.h"

#include <string>

#include <nlohmann/json.hpp>

#include "base/source_keys.h"

namespace tovima::index {

nlohmann::ordered_json index_stats_value(const IndexStats& stats) {
  // Must follow the order of base::source_keys; the assertion below checks the number only, so two
  // swapped counts would still compile.
  const std::uint64_t per_source[] = {stats.start_menu, stats.store, stats.app_paths, stats.system,
                                      stats.settings_pages};
  static_assert(std::size(per_source) == base::source_keys.size());
  nlohmann::ordered_json value = nlohmann::ordered_json::object();
  value["total"] = stats.total;
  for (std::size_t i = 0; i < base::source_keys.size(); ++i) value[std::string(base::source_keys[i])] = per_source[i];
  value["elapsed_ms"] = stats.elapsed_ms;
  return value;
}

}  // namespace tovima::index
