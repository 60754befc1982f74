// The reply records of the commands, as the pages read them. Each becomes a JSON object
// with its keys in the order declared here; the framework writes it compactly (no blanks,
// the usual escapes, other characters as UTF-8).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "index/icon_cache.h"
#include "model/entry.h"

namespace tovima::app {

// One result of "search".
struct SearchItem {
  std::string id;
  std::string name;
  std::string subtitle;
  model::ItemKind kind = model::ItemKind::App;
  index::IconUrl icon;                  // a PNG data URL, or null while none is available
  std::vector<std::uint32_t> matches;   // matched positions in `name`, Unicode scalar values
};

// The reply of "search".
struct SearchResponse {
  std::vector<SearchItem> items;  // best first
  bool indexing = false;
  std::uint64_t total = 0;        // entries in the current catalogue
};

// The reply of "ui_config": what the pages need to dress themselves.
struct UiConfig {
  std::string lang;    // "pt-BR" or "en"
  std::string chrome;  // "glass", "acrylic" or "solid"
  std::string accent;
  std::uint64_t max_results = 8;
  std::uint64_t panel_radius = 16;
  bool system_tint = true;
  std::string version;
};

nlohmann::ordered_json search_item_json(const SearchItem& item);
nlohmann::ordered_json search_response_json(const SearchResponse& response);
nlohmann::ordered_json ui_config_json(const UiConfig& config);

}  // namespace tovima::app
