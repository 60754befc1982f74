#include "search/match.h"

#include <algorithm>
#include <cstring>

#include "base/saturate.h"

namespace tovima::search {
namespace {

// Scoring constants; every one is in 32-bit units of "how good a match looks".
constexpr std::int64_t first_at_start_bonus = 21;  // the query starts where the text starts
constexpr std::int64_t word_start_bonus = 15;      // a matched letter begins a word
constexpr std::int64_t plain_letter_bonus = 1;     // any other matched letter
constexpr std::int64_t run_base_bonus = 6;         // consecutive letters: 6 + 4 per run step
constexpr std::int64_t run_step_bonus = 4;
constexpr std::int64_t run_step_cap = 4;           // runs stop growing after four pairs
constexpr std::int64_t gap_cost_per_char = 2;      // skipped letters between two matches
constexpr std::int64_t gap_cost_cap = 14;
constexpr std::int64_t lead_cost_per_char = 2;     // letters skipped before the first match
constexpr std::int64_t lead_cost_cap = 20;
constexpr std::int64_t prefix_bonus = 30;          // the text begins with the query
constexpr std::int64_t exact_bonus = 40;           // ... and is nothing but the query
constexpr std::int64_t length_cost_divisor = 6;    // longer texts rank a little lower

// Finds, query character by query character, the earliest place in `chars` where the
// whole query has been met in order; `k` is where its last character sits.
bool forward_scan(const char32_t* chars, std::size_t n, std::u32string_view query, std::size_t& k) {
  std::size_t next = 0;
  for (std::size_t t = 0; t < n; ++t) {
    if (chars[t] == query[next] && ++next == query.size()) {
      k = t;
      return true;
    }
  }
  return false;
}

// One-byte texts: the first query characters are looked for with memchr, which checks
// many bytes at once; once a few are met the rest usually follow closely, where a plain
// loop costs less than a call per character. (A query character from U+0100 on cannot be
// in such a text.)
bool forward_scan(const std::uint8_t* chars, std::size_t n, std::u32string_view query, std::size_t& k) {
  constexpr std::size_t looked_up = 3;
  const std::uint8_t* at = chars;
  const std::uint8_t* const end = chars + n;
  std::size_t next = 0;
  for (; next < query.size() && next < looked_up; ++next) {
    const char32_t c = query[next];
    if (c > 0xFF || at == end) return false;
    const void* found = std::memchr(at, static_cast<int>(c), static_cast<std::size_t>(end - at));
    if (found == nullptr) return false;
    at = static_cast<const std::uint8_t*>(found) + 1;
  }
  if (next == query.size()) {
    k = static_cast<std::size_t>(at - chars) - 1;
    return true;
  }
  for (; at != end; ++at) {
    if (*at == query[next] && ++next == query.size()) {
      k = static_cast<std::size_t>(at - chars);
      return true;
    }
  }
  return false;
}

template <typename Char>
std::optional<std::int32_t> score_match(const SliceView<Char>& text, std::u32string_view query,
                                        std::vector<std::uint32_t>& pos) {
  const std::size_t m = query.size();
  const std::size_t n = text.size;
  if (m == 0 || m > n) return std::nullopt;
  const Char* chars = text.chars;

  // Forward scan: where the last query character is first reachable.
  std::size_t k = 0;
  if (!forward_scan(chars, n, query, k)) return std::nullopt;

  // Backward fill from k.
  pos.resize(m);
  std::size_t r = m;
  for (std::size_t t = k + 1; t-- > 0 && r > 0;) {
    if (chars[t] == query[r - 1]) pos[--r] = static_cast<std::uint32_t>(t);
  }

  const std::uint8_t* ws = text.word_starts;
  const std::int64_t p0 = pos[0];
  std::int64_t score = p0 == 0 ? first_at_start_bonus
                               : (ws[p0] ? word_start_bonus : plain_letter_bonus);
  std::int64_t run = 0;
  for (std::size_t l = 1; l < m; ++l) {
    const std::int64_t prev = pos[l - 1];
    const std::int64_t cur = pos[l];
    score += ws[cur] ? word_start_bonus : plain_letter_bonus;
    if (cur == prev + 1) {
      ++run;
      score += run_base_bonus + run_step_bonus * std::min(run, run_step_cap);
    } else {
      run = 0;
      score -= std::min(gap_cost_per_char * (cur - prev - 1), gap_cost_cap);
    }
  }
  score -= std::min(lead_cost_per_char * p0, lead_cost_cap);
  if (p0 == 0 && pos[m - 1] == m - 1) {
    score += prefix_bonus;
    if (m == n) score += exact_bonus;
  }
  score -= static_cast<std::int64_t>(n) / length_cost_divisor;
  return base::saturate_cast<std::int32_t>(score);
}

}  // namespace

std::optional<std::int32_t> match_score(const PreparedView& text, std::u32string_view query,
                                        std::vector<std::uint32_t>& pos) {
  return score_match(SliceView<char32_t>{text.chars.data(), text.word_starts.data(), text.size()},
                     query, pos);
}

std::optional<std::int32_t> match_score(const SliceView<std::uint8_t>& text,
                                        std::u32string_view query, std::vector<std::uint32_t>& pos) {
  return score_match(text, query, pos);
}

std::optional<std::int32_t> match_score(const SliceView<char32_t>& text,
                                        std::u32string_view query, std::vector<std::uint32_t>& pos) {
  return score_match(text, query, pos);
}

MatchBound::MatchBound(std::size_t query_length) : m_(query_length), exact_(exact_bonus) {
  // Every later letter at best starts a word and continues an unbroken run, with no gap.
  std::int64_t pairs = 0;
  for (std::size_t l = 1; l < m_; ++l) {
    pairs += word_start_bonus + run_base_bonus +
             run_step_bonus * std::min(static_cast<std::int64_t>(l), run_step_cap);
  }
  at_start_ = first_at_start_bonus + pairs + prefix_bonus;
  inside_ = word_start_bonus - lead_cost_per_char + pairs;
}

std::int64_t MatchBound::at_most(std::size_t n, bool starts_with_first) const {
  const std::int64_t best =
      starts_with_first ? at_start_ + (n == m_ ? exact_ : 0) : inside_;
  return best - static_cast<std::int64_t>(n) / length_cost_divisor;
}

}  // namespace tovima::search
