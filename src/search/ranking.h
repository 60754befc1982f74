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
// Launch statistics are read by catalogue position through the resolution LearnedUsage
// keeps beside them, which is brought up to date only when the statistics or the catalogue
// changed (a pass over the catalogue), never per keystroke.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "search/catalog.h"
#include "search/learned_usage.h"

namespace tovima::search {

struct SearchHit {
  std::size_t index = 0;  // into the searched catalogue's entries
  std::int32_t score = 0;
  // Positions in the entry's name (Unicode scalar values) of the matched characters,
  // ascending; empty when an alias gave the item its score.
  std::vector<std::uint32_t> matches;

  friend bool operator==(const SearchHit&, const SearchHit&) = default;
};

// The best hits for `query`, best first, at most `limit` of them. The statistics in `usage`
// are only read; their resolution for `catalog` is renewed first when it is out of date.
// `now` is the time the usage term decays to, in whole seconds since 1970 (0 before 1970,
// when nothing decays); by default the system clock's.
std::vector<SearchHit> search_catalog(const Catalog& catalog, std::string_view query,
                                      std::size_t limit, LearnedUsage& usage,
                                      std::uint64_t now = base::unix_seconds_now());

// The result order: higher score first, then the name with fewer folded characters, then
// the smaller name as bytes. Hits equal in all three keep their catalogue order.
bool compare_results(const Catalog& catalog, const SearchHit& a, const SearchHit& b);

}  // namespace tovima::search
