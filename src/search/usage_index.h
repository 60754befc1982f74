// The usage statistics resolved to the positions of one catalogue, so that a keystroke
// reads launch counts and per-query launches by item position instead of looking every
// matching item's identifier up in string-keyed maps.
//
// Lifetime and locking: one UsageIndex lives beside the Usage it resolves and is guarded
// by the same mutex. Whoever changes the usage statistics calls invalidate() before
// releasing that mutex; the search brings the index up to date on its next call (it holds
// the catalogue's read lock and the usage mutex then), so a swapped-in catalogue or a
// changed Usage is resolved once, not per keystroke. A catalogue swap needs no call: the
// index notices that it was built for another catalogue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/usage.h"
#include "search/catalog.h"

namespace tovima::search {

// The learned boost of one catalogue position for one typed query.
struct PositionBoost {
  std::uint32_t position;
  std::int32_t boost;

  friend bool operator==(const PositionBoost&, const PositionBoost&) = default;
};

class UsageIndex {
 public:
  // Marks the index as out of date: call after every change of the usage statistics.
  void invalidate() { current_ = false; }

  // True when the index was built from `usage` for `catalog` and not invalidated since.
  // Besides invalidate(), a different catalogue, a different Usage object or a change in
  // the number of items or queries is noticed here.
  bool fits(const Catalog& catalog, const model::Usage& usage) const;

  // Resolves `usage` for `catalog` (one pass over the catalogue with two hash look-ups
  // per entry; nothing when the usage is empty). Does nothing when fits() already holds.
  void refresh(const Catalog& catalog, const model::Usage& usage);

  // What earlier launches add for the typed normalized query (text form): one element
  // per boosted position, ascending by position.
  std::vector<PositionBoost> boosts_for(std::string_view typed) const;

  // True when some position has a usage term (a launch count above 0).
  bool has_terms() const { return !term_bounds_.empty(); }
  // The largest usage term that position i can have, whatever the clock says (0 means
  // the term is 0). Only valid when has_terms().
  std::int32_t term_bound(std::size_t i) const { return term_bounds_[i]; }
  // The usage term of position i at `now` (whole seconds since 1970). Only valid when
  // has_terms().
  std::int32_t term(std::size_t i, std::uint64_t now) const;

 private:
  struct StoredQuery {
    std::string text;
    // (position, launches after this query), ascending by position.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> launches;
  };

  bool current_ = false;
  std::uint64_t catalog_stamp_ = 0;
  std::size_t catalog_size_ = 0;
  const model::Usage* usage_ = nullptr;
  std::size_t item_count_ = 0;
  std::size_t query_count_ = 0;

  std::vector<std::int32_t> term_bounds_;  // per position; empty when no item has usage
  std::vector<model::ItemStat> stats_;     // per position, parallel to term_bounds_
  std::vector<StoredQuery> queries_;       // only those with launches of catalogue items
};

}  // namespace tovima::search
