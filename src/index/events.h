// The way the catalogue sends its two events to the pages (base::reindexed_event and
// base::icons_event): through an emitter the application supplies ("emit to every page"),
// whose failures are ignored.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/page_events.h"
#include "index/index_request.h"

namespace tovima::index {

using EventEmitter = std::function<void(std::string_view event, const nlohmann::ordered_json& payload)>;

// {"icons":[[id,url]]}: exactly one pair per event.
nlohmann::ordered_json icons_payload(const std::string& id, const std::string& url);

}  // namespace tovima::index
