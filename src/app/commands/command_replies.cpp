/*
 * Builds the JSON records that answer the pages, field by field. The ordered JSON type keeps keys
 * in the order they are inserted, so the order of the assignments is the order written out, and
 * moving one changes the reply's text.
 */
#include "app/commands/command_replies.h"

namespace tovima::app {

nlohmann::ordered_json search_item_json(const SearchItem& item) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["id"] = item.id;
  json["name"] = item.name;
  json["subtitle"] = item.subtitle;
  json["kind"] = std::string(model::item_kind_name(item.kind));
  // Both branches are wrapped to give the conditional one type. The key is present even without an
  // icon, with null as its value.
  json["icon"] = item.icon ? nlohmann::ordered_json(*item.icon) : nlohmann::ordered_json(nullptr);
  json["matches"] = item.matches;
  return json;
}

nlohmann::ordered_json search_response_json(const SearchResponse& response) {
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  for (const SearchItem& item : response.items) items.push_back(search_item_json(item));
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["items"] = std::move(items);
  json["indexing"] = response.indexing;
  json["total"] = response.total;
  return json;
}

nlohmann::ordered_json ui_config_json(const UiConfig& config) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["lang"] = config.lang;
  json["chrome"] = config.chrome;
  json["accent"] = config.accent;
  json["maxResults"] = config.max_results;
  json["panelRadius"] = config.panel_radius;
  json["systemTint"] = config.system_tint;
  json["version"] = config.version;
  return json;
}

}  // namespace tovima::app
