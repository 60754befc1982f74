// What the search adds from earlier launches: a boost for items started after the same
// query (or a shorter one the current query extends), and a term that grows with an
// item's launch count and fades with the time since its last launch.
//
// Pure functions; safe from any thread. UsageIndex (usage_index.h) applies them to the
// items of one catalogue.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/usage.h"

namespace tovima::search {

// The boost of an item launched `launches` times after the stored query `stored`, for the
// typed normalized query `typed` (both in text form), or 0 when that stored query says
// nothing about this one. Never negative, so the largest over all stored queries is the
// item's boost.
std::int32_t query_boost(std::string_view stored, std::string_view typed, std::uint32_t launches);

// The usage term of one item; `now` is whole seconds since 1970 (0 before 1970, when
// nothing decays: no launch lies before it). Never negative, and never above its value at
// age 0 (which a `now` of 0 gives), so that value bounds it from above at any time.
std::int32_t usage_term(const model::ItemStat& stat, std::uint64_t now);

}  // namespace tovima::search
