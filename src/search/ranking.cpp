#include "search/ranking.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <optional>
#include <string>

#include "search/fold.h"
#include "search/learned.h"
#include "search/match.h"

namespace tovima::search {
namespace {

// A name scoring this much is good enough that aliases need not be looked at.
constexpr std::int32_t name_good_enough = 60;
// Aliases are second-hand names: an alias match counts this much less than the same match
// on the name.
constexpr std::int32_t alias_penalty = 26;
// Room for the usual number of hits before the list has to grow.
constexpr std::size_t initial_hit_capacity = 64;

struct Candidate {
  std::uint32_t index;
  std::int32_t score;
  bool by_name;
};

bool comes_before(const Catalog& catalog, std::size_t a_index, std::int32_t a_score,
                  std::size_t b_index, std::int32_t b_score) {
  if (a_score != b_score) return a_score > b_score;
  const auto a_len = catalog.prepared[a_index].name.length;
  const auto b_len = catalog.prepared[b_index].name.length;
  if (a_len != b_len) return a_len < b_len;
  // std::string compares as unsigned bytes (char_traits<char>::compare uses memcmp).
  return catalog.entries[a_index].name < catalog.entries[b_index].name;
}

std::int32_t add_saturated(std::int64_t a, std::int64_t b, std::int64_t c) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      a + b + c, std::numeric_limits<std::int32_t>::min(),
      std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

std::int64_t clock_seconds() {
  using namespace std::chrono;
  return floor<seconds>(system_clock::now().time_since_epoch()).count();
}

bool compare_results(const Catalog& catalog, const SearchHit& a, const SearchHit& b) {
  return comes_before(catalog, a.index, a.score, b.index, b.score);
}

std::vector<SearchHit> search_catalog(const Catalog& catalog, std::string_view query,
                                      std::size_t limit, const model::Usage& usage) {
  return search_catalog(catalog, query, limit, usage, clock_seconds());
}

std::vector<SearchHit> search_catalog(const Catalog& catalog, std::string_view query,
                                      std::size_t limit, const model::Usage& usage,
                                      std::int64_t now) {
  const std::u32string q = normalize_text(query);
  if (q.empty() || limit == 0) return {};
  const BoostTable boost = build_boost_table(usage, chars_to_string(q));
  const bool has_items = !usage.items.empty();

  std::vector<Candidate> candidates;
  candidates.reserve(initial_hit_capacity);
  std::vector<std::uint32_t> pos;
  pos.reserve(q.size());

  std::uint64_t query_mask = 0;
  for (char32_t c : q) query_mask |= char_bit(c);
  const PreparedTexts& texts = catalog.texts;

  for (std::size_t i = 0; i < catalog.size(); ++i) {
    const PreparedItem& item = catalog.prepared[i];
    std::optional<std::int32_t> best;
    if ((query_mask & ~item.name.mask) == 0) best = match_score(texts.view(item.name), q, pos);
    bool by_name = best.has_value();
    if (!best || *best < name_good_enough) {
      for (std::uint32_t k = 0; k < item.alias_count; ++k) {
        const TextSlice& alias = texts.alias_slices[item.first_alias + k];
        if ((query_mask & ~alias.mask) != 0) continue;
        const auto s = match_score(texts.view(alias), q, pos);
        if (!s) continue;
        const std::int32_t alias_score = *s - alias_penalty;
        if (!best || alias_score > *best) {
          best = alias_score;
          by_name = false;
        }
      }
    }
    if (!best) continue;

    const model::Entry& entry = catalog.entries[i];
    std::int32_t learned_boost = 0;
    if (!boost.empty()) {
      if (auto it = boost.find(entry.id); it != boost.end()) learned_boost = it->second;
    }
    std::int32_t term = 0;
    if (has_items) {
      if (auto it = usage.items.find(entry.id); it != usage.items.end()) {
        term = usage_term(it->second, now);
      }
    }
    candidates.push_back(
        {static_cast<std::uint32_t>(i), add_saturated(*best, learned_boost, term), by_name});
  }

  // Catalogue order as the last key makes the order total, so a partial sort of the first
  // `limit` gives exactly what a stable sort followed by truncation would.
  const auto before = [&catalog](const Candidate& a, const Candidate& b) {
    if (comes_before(catalog, a.index, a.score, b.index, b.score)) return true;
    if (comes_before(catalog, b.index, b.score, a.index, a.score)) return false;
    return a.index < b.index;
  };
  const std::size_t kept = std::min(limit, candidates.size());
  std::partial_sort(candidates.begin(), candidates.begin() + static_cast<std::ptrdiff_t>(kept),
                    candidates.end(), before);

  std::vector<SearchHit> hits;
  hits.reserve(kept);
  for (std::size_t h = 0; h < kept; ++h) {
    const Candidate& c = candidates[h];
    SearchHit hit{c.index, c.score, {}};
    if (c.by_name) {
      // Matching is deterministic: the same scan gives back the winning positions.
      const PreparedView name = catalog.name_of(c.index);
      match_score(name, q, pos);
      hit.matches.reserve(pos.size());
      for (std::uint32_t p : pos) hit.matches.push_back(name.positions[p]);
    }
    hits.push_back(std::move(hit));
  }
  return hits;
}

}  // namespace tovima::search
