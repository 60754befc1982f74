#include "search/learned.h"

#include <algorithm>
#include <cmath>

#include "base/saturate.h"

namespace tovima::search {
namespace {

// Launched after exactly this query: 70 + 25 per launch, counting up to six (95..220).
constexpr std::int32_t exact_query_base = 70;
constexpr std::int32_t exact_query_step = 25;
constexpr std::uint32_t exact_query_cap = 6;
// Launched after a shorter query that this one extends: 22 + 8 per launch up to five
// (30..62), always below the exact boost so visiting order never matters.
constexpr std::int32_t prefix_query_base = 22;
constexpr std::int32_t prefix_query_step = 8;
constexpr std::uint32_t prefix_query_cap = 5;
// A one-letter query says too little to carry over to longer ones.
constexpr std::size_t prefix_query_min_bytes = 2;

constexpr double usage_weight = 22.0;
constexpr double seconds_per_day = 86'400.0;
constexpr double half_life_days = 45.0;

}  // namespace

std::int32_t query_boost(std::string_view stored, std::string_view typed,
                         std::uint32_t launches) {
  if (stored == typed) {
    return exact_query_base +
           exact_query_step * static_cast<std::int32_t>(std::min(launches, exact_query_cap));
  }
  if (stored.size() < prefix_query_min_bytes || !typed.starts_with(stored)) return 0;
  return prefix_query_base +
         prefix_query_step * static_cast<std::int32_t>(std::min(launches, prefix_query_cap));
}

std::int32_t usage_term(const model::ItemStat& stat, std::uint64_t now) {
  const std::uint64_t age = stat.last < now ? now - stat.last : 0;
  const double decay = std::exp2(-(static_cast<double>(age) / seconds_per_day) / half_life_days);
  // Rounded first, so the conversion's truncation takes nothing more off; NaN gives 0.
  return base::saturate_cast<std::int32_t>(
      std::round(std::log(static_cast<double>(stat.count) + 1.0) * usage_weight * decay));
}

}  // namespace tovima::search
