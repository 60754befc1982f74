// Ranks the catalogue for one typed query: the folded query must appear, in order, in an
// item's folded name (or, when the name matches poorly or not at all, in one of its
// aliases); the match score is then raised by what earlier launches taught.
//
// Threading: runs on the caller's thread (the main thread for every keystroke). The caller
// holds the catalogue's read lock and then the usage mutex for the whole call and turns
// the hits into replies before releasing the catalogue. Nothing is kept between calls.
//
// Cost: one forward scan of each prepared name whose character mask can hold the query
// (aliases only for weak name matches), no allocation per item, and only the best `limit`
// hits kept while scanning; positions are filled in only for the hits that are returned.
// Launch statistics are read by catalogue position through a UsageIndex; the overloads
// without one resolve the usage on every call, which costs a pass over the catalogue.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "model/usage.h"
#include "search/prepared.h"
#include "search/usage_index.h"

namespace tovima::search {

struct SearchHit {
  std::size_t index = 0;  // into the searched catalogue's entries
  std::int32_t score = 0;
  // Positions in the entry's name (Unicode scalar values) of the matched characters,
  // ascending; empty when an alias gave the item its score.
  std::vector<std::uint32_t> matches;

  friend bool operator==(const SearchHit&, const SearchHit&) = default;
};

// The best hits for `query`, best first, at most `limit` of them. Reads the system clock.
std::vector<SearchHit> search_catalog(const Catalog& catalog, std::string_view query,
                                      std::size_t limit, const model::Usage& usage);

// The same with the clock given: `now` in whole seconds since 1970 (negative before 1970).
std::vector<SearchHit> search_catalog(const Catalog& catalog, std::string_view query,
                                      std::size_t limit, const model::Usage& usage,
                                      std::int64_t now);

// The same, reading the usage through `index`, which lives beside `usage` under the usage
// mutex and is brought up to date here when it does not fit (see usage_index.h).
std::vector<SearchHit> search_catalog(const Catalog& catalog, std::string_view query,
                                      std::size_t limit, const model::Usage& usage,
                                      UsageIndex& index);
std::vector<SearchHit> search_catalog(const Catalog& catalog, std::string_view query,
                                      std::size_t limit, const model::Usage& usage,
                                      UsageIndex& index, std::int64_t now);

// The result order: higher score first, then the name with fewer folded characters, then
// the smaller name as bytes. Hits equal in all three keep their catalogue order.
bool compare_results(const Catalog& catalog, const SearchHit& a, const SearchHit& b);

// Whole seconds since 1970 by the system clock (negative before 1970).
std::int64_t clock_seconds();

}  // namespace tovima::search
