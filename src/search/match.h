// The matching rule of the search: the folded query as an in-order subsequence of one
// prepared text, scored by where its letters fall.
//
// Design: one forward scan finds the earliest place where the whole query can end (k);
// a backward fill from k then puts every earlier query letter at the rightmost place
// before its successor, which keeps the matched letters close together without any
// search over alternatives. Both passes are linear in the text, so a keystroke costs one
// pass over the catalogue. Example: "npd" in "notepad" ends at k = 6 ('d'), the fill puts
// 'p' at 4 and 'n' at 0.
//
// Pure; safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "search/prepared_text.h"

namespace tovima::search {

// The score of `query` (folded characters, not empty) against `text`, or nothing when the
// query is not a subsequence of the text. On a match, `pos` holds the matched indices into
// the text (ascending, one per query character); it is scratch space otherwise and is
// reused from call to call so the scan allocates nothing per item.
std::optional<std::int32_t> match_score(const PreparedView& text, std::u32string_view query,
                                        std::vector<std::uint32_t>& pos);

// The same for a text of a catalogue's arrays, in either width.
std::optional<std::int32_t> match_score(const SliceView<std::uint8_t>& text,
                                        std::u32string_view query, std::vector<std::uint32_t>& pos);
std::optional<std::int32_t> match_score(const SliceView<char32_t>& text,
                                        std::u32string_view query, std::vector<std::uint32_t>& pos);

// Upper bounds of match_score for one query length, from what a text shows without a scan:
// its length and whether it begins with the query's first character. They let a search
// pass over texts that could not score enough to matter.
class MatchBound {
 public:
  explicit MatchBound(std::size_t query_length);

  // The most the query can score against a text of n folded characters.
  std::int64_t at_most(std::size_t n, bool starts_with_first) const;
  // The most the query can score against any text.
  std::int64_t at_most_any() const { return at_start_ + exact_; }

 private:
  std::size_t m_;
  std::int64_t at_start_;  // the first letter at 0: word starts and runs everywhere, prefix
  std::int64_t inside_;    // the first letter later: a word start after one skipped letter
  std::int64_t exact_;
};

}  // namespace tovima::search
