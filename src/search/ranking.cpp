#include "search/ranking.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "base/saturate.h"
#include "search/fold.h"
#include "search/match.h"

namespace tovima::search {
namespace {

// A name scoring this much is good enough that aliases need not be looked at.
constexpr std::int32_t name_good_enough = 60;
// Aliases are second-hand names: an alias match counts this much less than the same match
// on the name.
constexpr std::int32_t alias_penalty = 26;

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
  return base::saturate_cast<std::int32_t>(a + b + c);
}

// The best `limit` candidates seen so far. Catalogue order as the last key makes the order
// total, so keeping the best few while scanning gives exactly what a stable sort of all
// hits followed by truncation would. A heap with the weakest kept candidate on top lets
// most items of a broad query be turned away by one comparison of scores.
class BestCandidates {
 public:
  BestCandidates(const Catalog& catalog, std::size_t limit) : catalog_(catalog), limit_(limit) {
    kept_.reserve(limit);
  }

  // False when no candidate scoring at most `score` can be kept.
  bool may_keep(std::int32_t score) const {
    return kept_.size() < limit_ || score >= kept_.front().score;
  }

  void offer(const Candidate& c) {
    const auto before = order();
    if (kept_.size() < limit_) {
      kept_.push_back(c);
      std::push_heap(kept_.begin(), kept_.end(), before);
    } else if (before(c, kept_.front())) {
      std::pop_heap(kept_.begin(), kept_.end(), before);
      kept_.back() = c;
      std::push_heap(kept_.begin(), kept_.end(), before);
    }
  }

  // The kept candidates, best first.
  std::vector<Candidate> take_sorted() {
    std::sort_heap(kept_.begin(), kept_.end(), order());
    return std::move(kept_);
  }

 private:
  struct Order {
    const Catalog* catalog;
    bool operator()(const Candidate& a, const Candidate& b) const {
      if (comes_before(*catalog, a.index, a.score, b.index, b.score)) return true;
      if (comes_before(*catalog, b.index, b.score, a.index, a.score)) return false;
      return a.index < b.index;
    }
  };
  Order order() const { return {&catalog_}; }

  const Catalog& catalog_;
  std::size_t limit_;
  std::vector<Candidate> kept_;
};

// The best match score of item i (its name, or an alias when the name is weak), and
// whether the name gave it.
std::optional<Candidate> best_match(const Catalog& catalog, std::size_t i,
                                    std::u32string_view q, std::uint64_t query_mask,
                                    std::vector<std::uint32_t>& pos) {
  const PreparedItem& item = catalog.prepared[i];
  const PreparedTexts& texts = catalog.texts;
  std::optional<std::int32_t> best;
  const auto match = [&](const TextSlice& slice) {
    return texts.visit(slice, [&](const auto& view) { return match_score(view, q, pos); });
  };
  if ((query_mask & ~item.name.mask) == 0) best = match(item.name);
  bool by_name = best.has_value();
  if (!best || *best < name_good_enough) {
    for (std::uint32_t k = 0; k < item.alias_count; ++k) {
      const TextSlice& alias = texts.alias_slices[item.first_alias + k];
      if ((query_mask & ~alias.mask) != 0) continue;
      const auto s = match(alias);
      if (!s) continue;
      const std::int32_t alias_score = *s - alias_penalty;
      if (!best || alias_score > *best) {
        best = alias_score;
        by_name = false;
      }
    }
  }
  if (!best) return std::nullopt;
  return Candidate{static_cast<std::uint32_t>(i), *best, by_name};
}

// The most item i could score by its name or aliases, known without scanning them.
std::int64_t best_match_bound(const Catalog& catalog, std::size_t i, std::u32string_view q,
                              std::uint64_t query_mask, const MatchBound& bound) {
  constexpr std::int64_t none = std::numeric_limits<std::int32_t>::min();
  const auto most_for = [&](const TextSlice& text) {
    if ((query_mask & ~text.mask) != 0 || text.length < q.size()) return none;
    const bool starts_with_first = catalog.texts.visit(
        text, [&](const auto& view) { return view.chars[0] == q[0]; });
    return bound.at_most(text.length, starts_with_first);
  };
  const PreparedItem& item = catalog.prepared[i];
  std::int64_t most = most_for(item.name);
  for (std::uint32_t k = 0; k < item.alias_count; ++k) {
    const std::int64_t alias = most_for(catalog.texts.alias_slices[item.first_alias + k]);
    if (alias != none) most = std::max(most, alias - alias_penalty);
  }
  return most;
}

std::vector<SearchHit> rank(const Catalog& catalog, std::u32string_view q, std::size_t limit,
                            const UsageIndex& index, std::uint64_t now) {
  const std::vector<PositionBoost> boosts = index.boosts_for(chars_to_string(q));
  const bool has_terms = index.has_terms();
  std::uint64_t query_mask = 0;
  for (char32_t c : q) query_mask |= char_bit(c);
  const MatchBound match_bound(q.size());

  BestCandidates best(catalog, limit);
  std::vector<std::uint32_t> pos;
  pos.reserve(q.size());
  auto boost = boosts.begin();
  for (std::size_t i = 0; i < catalog.size(); ++i) {
    if ((query_mask & ~catalog.prepared[i].mask) != 0) continue;
    while (boost != boosts.end() && boost->position < i) ++boost;
    const std::int32_t learned =
        boost != boosts.end() && boost->position == i ? boost->boost : 0;
    // The usage term needs a logarithm and a power: work it out only for items that can
    // still make the list with the largest term they could have.
    const std::int32_t term_bound = has_terms ? index.term_bound(i) : 0;
    // Once the list is full, most items of a broad query cannot reach it even with a
    // perfect match; they are turned away before their texts are scanned.
    if (!best.may_keep(add_saturated(best_match_bound(catalog, i, q, query_mask, match_bound),
                                     learned, term_bound))) {
      continue;
    }
    auto c = best_match(catalog, i, q, query_mask, pos);
    if (!c) continue;
    if (!best.may_keep(add_saturated(c->score, learned, term_bound))) continue;
    const std::int32_t term = term_bound == 0 ? 0 : index.term(i, now);
    c->score = add_saturated(c->score, learned, term);
    best.offer(*c);
  }

  std::vector<SearchHit> hits;
  for (const Candidate& c : best.take_sorted()) {
    SearchHit hit{c.index, c.score, {}};
    if (c.by_name) {
      // The catalogue keeps no source positions: prepare the few returned names again.
      // Matching is deterministic, so the same scan gives back the winning positions.
      const PreparedText name = prepare_text(catalog.entries[c.index].name);
      match_score(name.view(), q, pos);
      hit.matches.reserve(pos.size());
      for (std::uint32_t p : pos) hit.matches.push_back(name.positions[p]);
    }
    hits.push_back(std::move(hit));
  }
  return hits;
}

}  // namespace

bool compare_results(const Catalog& catalog, const SearchHit& a, const SearchHit& b) {
  return comes_before(catalog, a.index, a.score, b.index, b.score);
}

std::vector<SearchHit> search_catalog(const Catalog& catalog, std::string_view query,
                                      std::size_t limit, LearnedUsage& usage, std::uint64_t now) {
  const std::u32string q = normalize_text(query);
  if (q.empty() || limit == 0) return {};
  return rank(catalog, q, limit, usage.resolve_for(catalog), now);
}

}  // namespace tovima::search
