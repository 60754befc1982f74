/*
 * Builds the JSON payload that carries one icon's id and URL.
 */
#include "index/events.h"

namespace tovima::index {

nlohmann::ordered_json icons_payload(const std::string& id, const std::string& url) {
  nlohmann::ordered_json pair = nlohmann::ordered_json::array({id, url});
  nlohmann::ordered_json payload = nlohmann::ordered_json::object();
  // Explicit array() calls matter: a plain {{id, url}} would become the object {id: url}.
  payload["icons"] = nlohmann::ordered_json::array({std::move(pair)});
  return payload;
}

}  // namespace tovima::index
