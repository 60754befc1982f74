#include "search/usage_index.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "search/learned.h"

namespace tovima::search {
namespace {

// The identifiers of the usage statistics, numbered from 0 in the order first added, and
// looked up once per catalogue entry when the statistics are resolved. Open addressing
// with part of each hash kept in the table: an entry whose identifier has no statistics
// (most of them) is turned away without leaving the table, where a node-based map would
// follow a pointer for it.
class IdTable {
 public:
  static constexpr std::uint32_t absent = std::numeric_limits<std::uint32_t>::max();

  // Room for `most` identifiers.
  explicit IdTable(std::size_t most) {
    std::size_t size = 16;
    while (size < 2 * most) size *= 2;
    slots_.resize(size);
    ids_.reserve(most);
  }

  // The number of `id` (which must outlive the table), added when it is new.
  std::uint32_t add(std::string_view id) {
    const std::uint64_t hash = id_hash(id);
    std::size_t at = probe_start(hash);
    for (; slots_[at].number != absent; at = next(at)) {
      if (slots_[at].tag == tag_of(hash) && ids_[slots_[at].number] == id) return slots_[at].number;
    }
    const auto number = static_cast<std::uint32_t>(ids_.size());
    ids_.push_back(id);
    slots_[at] = {tag_of(hash), number};
    return number;
  }

  // The number of `id`, whose id_hash is `hash`, or `absent`.
  std::uint32_t find(std::string_view id, std::uint64_t hash) const {
    for (std::size_t at = probe_start(hash);; at = next(at)) {
      const Slot& slot = slots_[at];
      if (slot.number == absent) return absent;
      if (slot.tag == tag_of(hash) && ids_[slot.number] == id) return slot.number;
    }
  }

 private:
  struct Slot {
    std::uint32_t tag = 0;  // the hash's upper half
    std::uint32_t number = absent;
  };

  static std::uint32_t tag_of(std::uint64_t hash) { return static_cast<std::uint32_t>(hash >> 32); }
  std::size_t probe_start(std::uint64_t hash) const { return hash & (slots_.size() - 1); }
  std::size_t next(std::size_t at) const { return (at + 1) & (slots_.size() - 1); }

  std::vector<Slot> slots_;  // at most half full, so every probe ends at an empty slot
  std::vector<std::string_view> ids_;
};

}  // namespace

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

  // Every identifier that the statistics name, with its launch statistic and its launches
  // under stored queries.
  struct Known {
    const model::ItemStat* stat = nullptr;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> launches;  // (stored query, launches)
  };
  std::size_t most = usage.items.size();
  for (const auto& [text, counts] : usage.queries) most += counts.size();
  IdTable ids(most);
  std::vector<Known> known;
  for (const auto& [id, stat] : usage.items) {
    ids.add(id);
    known.emplace_back().stat = &stat;  // numbered in this order: the map has no duplicates
  }
  for (const auto& [text, counts] : usage.queries) {
    const auto query = static_cast<std::uint32_t>(queries_.size());
    queries_.push_back({text, {}});
    for (const auto& [id, n] : counts) {
      const std::uint32_t k = ids.add(id);
      if (k == known.size()) known.emplace_back();
      known[k].launches.emplace_back(query, n);
    }
  }

  if (!usage.items.empty()) {
    term_bounds_.assign(catalog.size(), 0);
    stats_.assign(catalog.size(), {});
  }
  if (!known.empty()) {
    // A catalogue not made by prepare_search_items has no hashes: work them out here.
    const bool hashed = catalog.id_hashes.size() == catalog.size();
    for (std::size_t i = 0; i < catalog.size(); ++i) {
      const std::string& id = catalog.entries[i].id;
      const std::uint32_t k = ids.find(id, hashed ? catalog.id_hashes[i] : id_hash(id));
      if (k == IdTable::absent) continue;
      if (const model::ItemStat* stat = known[k].stat) {
        stats_[i] = *stat;
        term_bounds_[i] = usage_term(*stat, 0);  // nothing has aged at 0: the largest it gets
      }
      for (const auto& [query, n] : known[k].launches) {
        queries_[query].launches.emplace_back(static_cast<std::uint32_t>(i), n);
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

std::int32_t UsageIndex::term(std::size_t i, std::uint64_t now) const {
  return term_bounds_[i] == 0 ? 0 : usage_term(stats_[i], now);
}

}  // namespace tovima::search
