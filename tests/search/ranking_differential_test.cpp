// The fast search against a plain reference of the ranking rules, over random catalogues,
// queries and usage. The reference is written from the rules alone, simple and slow on
// purpose: it prepares every text on each call, scores every item, builds its boost
// table with string keys and sorts all hits. It shares only the character folding and the
// Unicode properties with the code under test (their own tests check them against the
// Unicode data).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "search/fold.h"
#include "search/learned_usage.h"
#include "search/ranking.h"
#include "search/unicode.h"

namespace tovima::search {
namespace {

// --- the reference ----------------------------------------------------------------------

// Decodes well-formed UTF-8 (all the generator below writes).
std::u32string decode(const std::string& text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    // The first byte tells how many continuation bytes follow, and the masks keep its payload
    // bits. 東 is E6 9D B1: two bytes follow, 6 is kept, and six bits from each of the others make
    // U+6771.
    const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(c);
    i += 1 + extra;
  }
  return out;
}

bool alnum(char32_t c) { return is_alphabetic(c) || is_numeric(c); }

// The three vectors run in parallel, one element for each kept character; positions index the
// decoded original text.
struct RefText {
  std::vector<char32_t> chars;
  std::vector<std::uint32_t> positions;
  std::vector<bool> starts;
};

RefText ref_prepare(const std::string& text) {
  const std::u32string o = decode(text);
  RefText t;
  for (std::size_t j = 0; j < o.size(); ++j) {
    const auto f = fold_char(o[j]);
    if (!f) continue;
    // The comparison is with the previous original character, even if that one was dropped, so a
    // letter after a hyphen starts a word. In "win32" the 3 starts one because a letter precedes
    // it, but the 2 does not.
    bool start = j == 0;
    if (j > 0) {
      const char32_t p = o[j - 1];
      const char32_t c = o[j];
      start = !alnum(p) || (is_lowercase(p) && is_uppercase(c)) ||
              (is_alphabetic(p) && is_numeric(c));
    }
    t.chars.push_back(*f);
    t.positions.push_back(static_cast<std::uint32_t>(j));
    t.starts.push_back(start);
  }
  return t;
}

struct RefMatch {
  std::int64_t score;
  std::vector<std::size_t> pos;
};

// Finds the query as a subsequence in two passes and then scores the positions found. The query
// must not be empty, since pos[0] is read without a check; ref_search returns early in that case.
std::optional<RefMatch> ref_match(const RefText& t, const std::vector<char32_t>& q) {
  const std::size_t m = q.size();
  const std::size_t n = t.chars.size();
  if (m > n) return std::nullopt;
  std::size_t next = 0;
  std::size_t k = 0;
  // The forward pass takes the earliest match of each letter and so finds the earliest place k
  // where the whole query can end.
  for (std::size_t i = 0; i < n && next < m; ++i) {
    if (t.chars[i] == q[next]) {
      ++next;
      k = i;
    }
  }
  if (next < m) return std::nullopt;
  std::vector<std::size_t> pos(m);
  std::size_t r = m;
  // The backward pass from k gives each letter its latest possible place, which pulls the letters
  // together: "ab" in "aab" ends at 2 and takes the a at 1. It fills all of pos, because the
  // forward pass has shown that the query fits. The index is signed so that the loop can end below
  // 0.
  for (std::int64_t i = static_cast<std::int64_t>(k); i >= 0 && r > 0; --i) {
    if (t.chars[static_cast<std::size_t>(i)] == q[r - 1]) pos[--r] = static_cast<std::size_t>(i);
  }
  const std::int64_t p0 = static_cast<std::int64_t>(pos[0]);
  // Only the very first folded character earns 21; a later one earns 15 at a word start and 1
  // elsewhere.
  std::int64_t score = p0 == 0 ? 21 : t.starts[pos[0]] ? 15 : 1;
  std::int64_t run = 0;
  for (std::size_t l = 1; l < m; ++l) {
    const auto prev = static_cast<std::int64_t>(pos[l - 1]);
    const auto cur = static_cast<std::int64_t>(pos[l]);
    score += t.starts[pos[l]] ? 15 : 1;
    if (cur == prev + 1) {
      ++run;
      // Gives 10, 14, 18 and 22 for the first four consecutive pairs, and 22 for those after them.
      score += 6 + 4 * std::min<std::int64_t>(run, 4);
    } else {
      // A gap ends the run, so the next consecutive pair earns 10 again.
      run = 0;
      score -= std::min<std::int64_t>(2 * (cur - prev - 1), 14);
    }
  }
  score -= std::min<std::int64_t>(2 * p0, 20);
  // Positions rise strictly, so a first one at 0 and a last one at m - 1 mean that the query is a
  // prefix of the text. With equal lengths it is the whole text, which earns both bonuses, 70
  // together.
  if (p0 == 0 && pos[m - 1] == m - 1) {
    score += 30;
    if (m == n) score += 40;
  }
  score -= static_cast<std::int64_t>(n) / 6;
  return RefMatch{score, pos};
}

// `now` is 0 when the clock reads before 1970: no launch is earlier, so nothing decays.
std::int64_t ref_term(const model::ItemStat& s, std::uint64_t now) {
  // The times are unsigned, so a launch later than now would wrap to a huge age if it were
  // subtracted; it counts as age 0.
  const double age = now > s.last ? static_cast<double>(now - s.last) : 0.0;
  const double d = std::exp2(-(age / 86400.0) / 45.0);
  // The count becomes a double before 1 is added, so the largest count does not wrap to 0.
  const double v = std::round(std::log(static_cast<double>(s.count) + 1.0) * 22.0 * d);
  // A NaN would pass through the clamp unchanged, and casting it to an integer is undefined.
  if (std::isnan(v)) return 0;
  return static_cast<std::int64_t>(std::clamp(v, -2147483648.0, 2147483647.0));
}

// Applies the ranking rules in order: fold the query, collect boosts by identifier, score each
// entry by name or alias, add boost and usage, sort, and cut to the limit. A query that folds to
// nothing gives no hits.
std::vector<SearchHit> ref_search(const std::vector<model::Entry>& entries,
                                  const std::string& query, std::size_t limit,
                                  const model::Usage& usage, std::uint64_t now) {
  std::vector<char32_t> q;
  for (char32_t c : decode(query)) {
    if (auto f = fold_char(c)) q.push_back(*f);
  }
  if (q.empty()) return {};
  // Stored queries are keyed by folded text in UTF-8, so the typed query is brought to the same
  // form for the lookups.
  const std::string qs = chars_to_string(std::u32string(q.begin(), q.end()));

  std::map<std::string, std::int64_t> boost;
  if (auto it = usage.queries.find(qs); it != usage.queries.end()) {
    // One launch for exactly this query adds 95, and six or more add 220.
    for (const auto& [id, n] : it->second) boost[id] = 70 + 25 * std::min<std::int64_t>(n, 6);
  }
  for (const auto& [s, counts] : usage.queries) {
    // Stored queries that are a proper prefix of the typed one also count, as "no" does for
    // "note". The minimum of 2 is in bytes, so a single д qualifies while a single a does not.
    if (s.size() < 2 || s == qs || qs.compare(0, s.size(), s) != 0) continue;
    for (const auto& [id, n] : counts) {
      const std::int64_t b = 22 + 8 * std::min<std::int64_t>(n, 5);
      // Several prefixes may name the same entry; the largest boost is kept, not the sum. A prefix
      // gives at most 62, so it never replaces the boost of an exact query, which is at least 70.
      boost[id] = boost.count(id) ? std::max(boost[id], b) : b;
    }
  }

  std::vector<SearchHit> hits;
  std::vector<std::size_t> name_lengths;  // folded characters, the sort's second key
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const RefText name = ref_prepare(entries[i].name);
    name_lengths.push_back(name.chars.size());
    std::optional<std::int64_t> best;
    std::vector<std::uint32_t> matches;
    if (auto m = ref_match(name, q)) {
      best = m->score;
      // Matches are indices into the folded name and are translated to places in the original one
      // before they are reported.
      for (std::size_t p : m->pos) matches.push_back(name.positions[p]);
    }
    // Aliases are tried only if the name does not match or scores below 60.
    if (!best || *best < 60) {
      for (const auto& alias : entries[i].aliases) {
        auto m = ref_match(ref_prepare(alias), q);
        // An alias pays 26 points and must still be strictly better, so on a tie the name or the
        // earlier alias stays. With a name at 14, an alias scoring 95 wins with 69.
        if (m && (!best || m->score - 26 > *best)) {
          best = m->score - 26;
          // The highlighted positions belong to the name, so a hit through an alias carries none.
          matches.clear();
        }
      }
    }
    if (!best) continue;
    std::int64_t total = *best;
    if (auto it = boost.find(entries[i].id); it != boost.end()) total += it->second;
    if (auto it = usage.items.find(entries[i].id); it != usage.items.end()) {
      total += ref_term(it->second, now);
    }
    // The sum is kept in 64 bits and clamped before the narrowing to the 32 bits of a hit's score.
    total = std::clamp<std::int64_t>(total, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max());
    hits.push_back({i, static_cast<std::int32_t>(total), matches});
  }
  // Higher scores come first, then shorter folded names, then names in byte order. The sort is
  // stable, so entries equal in all three keep their catalogue order, and the expected result is
  // fully determined.
  std::stable_sort(hits.begin(), hits.end(), [&](const SearchHit& a, const SearchHit& b) {
    if (a.score != b.score) return a.score > b.score;
    if (name_lengths[a.index] != name_lengths[b.index]) {
      return name_lengths[a.index] < name_lengths[b.index];
    }
    return entries[a.index].name < entries[b.index].name;
  });
  // The cut comes after the full sort, so the hits left are the best ones.
  if (hits.size() > limit) hits.resize(limit);
  return hits;
}

// --- random catalogues, queries and usage --------------------------------------------------

// Pieces of names and queries: a small alphabet so that most queries match something,
// with word boundaries, case changes, digits, accents and other scripts.
const std::vector<std::string> pieces = {
    "a", "b", "c", "n", "o", "t", "e", "a", "n", "o", " ", "-", "A", "B", "N", "É", "é", "ç",
    "ß", "д", "Д", "1", "2", "½", "東", "İ", "Æ", "+", "ab", "no", "te", "Note",
};

// Draws all random input from one seeded engine. The output of mt19937 is fixed by the standard,
// and the remainder is used in place of the library's distributions, whose results differ between
// implementations. One more or one fewer draw anywhere changes the cases that follow.
class Generator {
 public:
  explicit Generator(std::uint32_t seed) : rng_(seed) {}

  // Zero choices give 0 without a draw, which avoids a remainder by zero.
  std::size_t below(std::size_t n) { return n == 0 ? 0 : rng_() % n; }

  std::string text(std::size_t max_pieces) {
    std::string out;
    // The count runs from 0 to max_pieces inclusive, so empty names, aliases and queries occur.
    const std::size_t count = below(max_pieces + 1);
    for (std::size_t i = 0; i < count; ++i) out += pieces[below(pieces.size())];
    return out;
  }

  std::vector<model::Entry> catalogue(std::size_t size) {
    std::vector<model::Entry> entries(size);
    for (auto& e : entries) {
      e.id = "id" + std::to_string(below(size / 2 + 1));  // some identifiers repeat
      e.name = text(10);
      // About one entry in four gets aliases, between one and three of them.
      const std::size_t aliases = below(4) == 0 ? 1 + below(3) : 0;
      for (std::size_t k = 0; k < aliases; ++k) e.aliases.push_back(text(6));
    }
    return entries;
  }

  model::Usage usage(const std::vector<model::Entry>& entries, std::uint64_t now) {
    model::Usage usage;
    if (below(5) == 0) return usage;
    // The counts include 0, values on both sides of the boost caps, and the largest the type can
    // hold.
    const std::uint32_t counts[] = {0, 1, 2, 3, 7, 40, 4'294'967'295u};
    const std::uint64_t lasts[] = {0, now + 1000};
    for (const auto& e : entries) {
      if (below(3) != 0) continue;
      // Most launches fall within the last 200 days, a little over four half-lives; the rest are
      // at time 0 or after now. When now is 0 the unsigned subtraction wraps to a time far ahead,
      // which again counts as age 0.
      const std::uint64_t last = below(4) == 0 ? lasts[below(2)] : now - below(200 * 86'400);
      usage.items[e.id] = {counts[below(7)], last};
    }
    // Statistics may name items that the catalogue lacks, and neither search may be upset by them.
    usage.items["not-in-catalogue"] = {5, now};
    const std::size_t queries = below(30);
    for (std::size_t k = 0; k < queries; ++k) {
      const std::string key = chars_to_string(normalize_text(text(3)));
      // Pieces such as a space or a hyphen fold to nothing, and an empty text is no key for a
      // stored query.
      if (key.empty()) continue;
      auto& launches = usage.queries[key];
      const std::size_t n = 1 + below(3);
      for (std::size_t j = 0; j < n; ++j) {
        const std::string id = entries.empty() || below(8) == 0 ? "not-in-catalogue"
                                                                : entries[below(entries.size())].id;
        // Mostly 0 to 8, which straddles the caps of 5 and 6, and now and then 1000, far above
        // them.
        launches[id] = static_cast<std::uint32_t>(below(4) == 0 ? 1000 : below(9));
      }
    }
    return usage;
  }

  // A typed query: random pieces, often a stored query extended by a few more.
  std::string query(const model::Usage& usage) {
    // The stored key followed by up to two pieces gives the exact and prefix boosts something to
    // find; purely random queries would seldom hit one.
    if (!usage.queries.empty() && below(3) == 0) {
      auto it = usage.queries.begin();
      std::advance(it, static_cast<std::ptrdiff_t>(below(usage.queries.size())));
      return it->first + text(2);
    }
    return text(6);
  }

 private:
  std::mt19937 rng_;
};

std::string describe(const std::vector<model::Entry>& entries, const std::string& query,
                     std::size_t limit, std::uint64_t now) {
  std::string out = "query '" + query + "', limit " + std::to_string(limit) + ", now " +
                    std::to_string(now) + ", names:";
  for (const auto& e : entries) out += " [" + e.id + " '" + e.name + "']";
  return out;
}

// Builds one catalogue with its usage and runs several queries over it, holding two searches
// against the reference: one with a LearnedUsage kept from query to query, one with a fresh
// object. A difference between the two points to what is kept, not to the scoring.
void expect_same_as_reference(Generator& gen, std::size_t size, std::size_t queries) {
  // The clock before 1970 reads 0.
  const std::uint64_t now = gen.below(10) == 0 ? 0 : 1'700'000'000;
  const std::vector<model::Entry> entries = gen.catalogue(size);
  const model::Usage usage = gen.usage(entries, now);
  const Catalog catalog = prepare_search_items(entries);
  LearnedUsage kept(usage);  // resolved once and kept across the queries, as the application does
  for (std::size_t k = 0; k < queries; ++k) {
    const std::string query = gen.query(usage);
    // Limits of 1 to 40 cover both cut and complete results, as small catalogues often have fewer
    // hits than that.
    const std::size_t limit = 1 + gen.below(40);
    const auto expected = ref_search(entries, query, limit, usage, now);
    const auto got = search_catalog(catalog, query, limit, kept, now);
    if (got != expected) {
      ADD_FAILURE() << describe(entries, query, limit, now);
      return;
    }
    LearnedUsage fresh(usage);  // resolved for this query alone
    EXPECT_EQ(search_catalog(catalog, query, limit, fresh, now), expected);
  }
}

// Runs 400 rounds of 12 queries on catalogues of 0 to 39 entries, so the empty catalogue is among
// them.
TEST(RankingDifferential, SmallCataloguesMatchTheReference) {
  Generator gen(20'261'217);
  for (int round = 0; round < 400; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    expect_same_as_reference(gen, gen.below(40), 12);
    // The generator carries on from round to round, so the first failing round is the one to look
    // at; the rest are skipped.
    if (HasFailure()) return;
  }
}

// Five catalogues of 1,000 to 1,999 entries, with few queries each because the reference prepares
// all texts again for each one.
TEST(RankingDifferential, LargerCataloguesMatchTheReference) {
  Generator gen(4'242);
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    expect_same_as_reference(gen, 1000 + gen.below(1000), 6);
    if (HasFailure()) return;
  }
}

// The statistics changing between keystrokes (launches counted, queries stored, the
// statistics emptied), as the application's LearnedUsage sees them.
TEST(RankingDifferential, ChangingStatisticsMatchTheReference) {
  Generator gen(77);
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::uint64_t now = 1'700'000'000;
    // At least one entry, since an identifier is picked from the list on each step.
    const std::vector<model::Entry> entries = gen.catalogue(1 + gen.below(300));
    const Catalog catalog = prepare_search_items(entries);
    LearnedUsage learned(gen.usage(entries, now));
    for (int k = 0; k < 10; ++k) {
      const std::string& id = entries[gen.below(entries.size())].id;
      const std::string stored = chars_to_string(normalize_text(gen.text(2)));
      switch (gen.below(4)) {
        case 0:
          learned.change([&](model::Usage& u) { u.items[id] = {1 + static_cast<std::uint32_t>(gen.below(9)), now}; });
          break;
        case 1:
          // The folded text can be empty and is then not stored. The increment creates a missing
          // query or identifier at 0 first, so a first launch counts 1.
          if (!stored.empty()) learned.change([&](model::Usage& u) { ++u.queries[stored][id]; });
          break;
        case 2:
          // The identifier may have no statistics yet; erasing it then does nothing, but it still
          // goes through change.
          learned.change([&](model::Usage& u) { u.items.erase(id); });
          break;
        default:
          // Empties the statistics about once in sixteen steps and otherwise changes nothing, so
          // they have time to build up over the ten steps.
          if (gen.below(4) == 0) learned.change([](model::Usage& u) { u = {}; });
      }
      const std::string query = gen.query(learned.stats());
      const std::size_t limit = 1 + gen.below(20);
      // The reference reads the current statistics afresh, while the search relies on what learned
      // has resolved, so a change that was missed shows up as a difference.
      if (search_catalog(catalog, query, limit, learned, now) !=
          ref_search(entries, query, limit, learned.stats(), now)) {
        ADD_FAILURE() << describe(entries, query, limit, now);
        return;
      }
    }
  }
}

}  // namespace
}  // namespace tovima::search
