// The learned launch statistics: per item a launch count and the time of the last launch,
// and per normalized query how often each item was started after typing it.
//
// One instance lives in the shared application state under a mutex; the search reads it,
// the launch command, the indexer and clear_usage change it.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

namespace tovima::model {

struct ItemStat {
  std::uint32_t count = 0;  // saturates at 4,294,967,295
  std::uint64_t last = 0;   // seconds since 1970-01-01 UTC, 0 before that

  friend bool operator==(const ItemStat&, const ItemStat&) = default;
};

using QueryCounts = std::unordered_map<std::string, std::uint32_t>;  // item id -> launches

struct Usage {
  std::unordered_map<std::string, ItemStat> items;       // item id -> stat
  std::unordered_map<std::string, QueryCounts> queries;  // normalized query -> counts

  friend bool operator==(const Usage&, const Usage&) = default;
};

}  // namespace tovima::model
