#include "index/events.h"

namespace tovima::index {

nlohmann::json reindexed_payload(const IndexStats& stats) {
  return nlohmann::json::parse(index_stats_json(stats));
}

nlohmann::json icons_payload(const std::string& id, const std::string& url) {
  nlohmann::json pair = nlohmann::json::array({id, url});
  nlohmann::json payload = nlohmann::json::object();
  payload["icons"] = nlohmann::json::array({std::move(pair)});
  return payload;
}

}  // namespace tovima::index
