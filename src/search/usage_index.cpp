#include "search/usage_index.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "search/learned.h"

namespace tovima::search {

bool UsageIndex::fits(const Catalog& catalog, const model::Usage& usage) const {
  return current_ && catalog_stamp_ == catalog.stamp && catalog_size_ == catalog.size() &&
         usage_ == &usage && item_count_ == usage.items.size() &&
         query_count_ == usage.queries.size();
}

void UsageIndex::refresh(const Catalog& catalog, const model::Usage& usage) {
  if (fits(catalog, usage)) return;
  term_bounds_.clear();
  stats_.clear();
  queries_.clear();

  // Item identifier -> (stored query, launches) for every launch under a stored query.
  std::unordered_map<std::string_view, std::vector<std::pair<std::uint32_t, std::uint32_t>>>
      launches_of;
  for (const auto& [text, counts] : usage.queries) {
    const auto query = static_cast<std::uint32_t>(queries_.size());
    queries_.push_back({text, {}});
    for (const auto& [id, n] : counts) launches_of[id].emplace_back(query, n);
  }

  const bool has_items = !usage.items.empty();
  if (has_items) {
    term_bounds_.assign(catalog.size(), 0);
    stats_.assign(catalog.size(), {});
  }
  if (has_items || !launches_of.empty()) {
    for (std::size_t i = 0; i < catalog.size(); ++i) {
      const std::string& id = catalog.entries[i].id;
      if (has_items) {
        if (auto it = usage.items.find(id); it != usage.items.end()) {
          stats_[i] = it->second;
          term_bounds_[i] = usage_term(it->second, -1);  // no decay: the largest it gets
        }
      }
      if (launches_of.empty()) continue;
      if (auto it = launches_of.find(id); it != launches_of.end()) {
        for (const auto& [query, n] : it->second) {
          queries_[query].launches.emplace_back(static_cast<std::uint32_t>(i), n);
        }
      }
    }
  }
  std::erase_if(queries_, [](const StoredQuery& q) { return q.launches.empty(); });

  current_ = true;
  catalog_stamp_ = catalog.stamp;
  catalog_size_ = catalog.size();
  usage_ = &usage;
  item_count_ = usage.items.size();
  query_count_ = usage.queries.size();
}

std::vector<PositionBoost> UsageIndex::boosts_for(std::string_view typed) const {
  std::vector<PositionBoost> boosts;
  for (const StoredQuery& stored : queries_) {
    if (query_boost(stored.text, typed, 1) == 0) continue;
    for (const auto& [position, n] : stored.launches) {
      boosts.push_back({position, query_boost(stored.text, typed, n)});
    }
  }
  // Every rule only raises a boost, so an item's boost is its largest one.
  std::sort(boosts.begin(), boosts.end(), [](const PositionBoost& a, const PositionBoost& b) {
    return a.position != b.position ? a.position < b.position : a.boost > b.boost;
  });
  boosts.erase(std::unique(boosts.begin(), boosts.end(),
                           [](const PositionBoost& a, const PositionBoost& b) {
                             return a.position == b.position;
                           }),
               boosts.end());
  return boosts;
}

std::int32_t UsageIndex::term(std::size_t i, std::int64_t now) const {
  return term_bounds_[i] == 0 ? 0 : usage_term(stats_[i], now);
}

}  // namespace tovima::search
