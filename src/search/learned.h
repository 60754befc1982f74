// What the search adds from earlier launches: a boost for items started after the same
// query (or a shorter one the current query extends), and a term that grows with an
// item's launch count and fades with the time since its last launch.
//
// Called with the usage mutex held (the caller's contract, see ranking.h). The boost
// table borrows its keys from the Usage it was built from, which must outlive it.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "model/usage.h"

namespace tovima::search {

// Item identifier -> boost, for one normalized query.
using BoostTable = std::unordered_map<std::string_view, std::int32_t>;

// `query` is the normalized query in text form (chars_to_string of normalize_text).
BoostTable build_boost_table(const model::Usage& usage, std::string_view query);

// The usage term of one item; `now` is whole seconds since 1970 (negative before 1970,
// when nothing decays).
std::int32_t usage_term(const model::ItemStat& stat, std::int64_t now);

}  // namespace tovima::search
