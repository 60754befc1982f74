/*
 * Pins the score and the matched positions that match_score gives for a query whose letters appear
 * in order in a folded text. Expected scores are added up from the named constants and helpers
 * below, and a second test repeats some of them as plain numbers. The last test holds MatchBound,
 * an upper limit worked out from lengths and the first letter alone, against the real scores.
 */
#include "search/match.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "search/fold.h"

namespace tovima::search {
namespace {

// Named parts of a score, so each expected number shows where it comes from.
constexpr int first_at_start = 21;
constexpr int word_start = 15;
constexpr int plain = 1;
// The bonus depends on how many consecutive pairs the run has so far, and stays at 22 from the
// fourth pair on.
constexpr int run1 = 10, run2 = 14, run3 = 18, run4 = 22;  // consecutive-pair bonuses
constexpr int prefix = 30;
constexpr int exact = 40;
// Two points for each skipped character, with the cap of 14 reached at seven.
int gap(int skipped) { return -std::min(2 * skipped, 14); }
// Two points for each character before the first match, with the cap of 20 reached at ten.
int lead(int p0) { return -std::min(2 * p0, 20); }
// One point for every six folded characters, rounded down: 16 characters cost 2, and fewer than
// six cost nothing.
int length(int n) { return -(n / 6); }

// A row without a score expects no match at all, and its positions are then not compared.
struct MatchCase {
  const char* name;
  std::string text;
  std::string query;
  std::optional<int> score;
  std::vector<std::uint32_t> pos;  // indices into the folded text
};

TEST(MatchScore, Table) {
  // "npd" in "Notepad" lands on 0, 4 and 6: 21, then 1 - 6 and 1 - 2 for the gaps, then 1 off for
  // the length, which makes 14. In "aab" the query "ab" takes the second a, next to the b,
  // although the first would match sooner; that costs the start bonus and gives 1 + 11 - 2 = 10.
  const MatchCase cases[] = {
      {"whole name", "Notepad", "notepad",
       first_at_start + (plain + run1) + (plain + run2) + (plain + run3) + (plain + run4) +
           (plain + run4) + (plain + run4) + prefix + exact + length(7),
       {0, 1, 2, 3, 4, 5, 6}},
      {"prefix", "Notepad", "note",
       first_at_start + (plain + run1) + (plain + run2) + (plain + run3) + prefix + length(7),
       {0, 1, 2, 3}},
      {"scattered, no prefix bonus", "Notepad", "npd",
       first_at_start + (plain + gap(3)) + (plain + gap(1)) + length(7), {0, 4, 6}},
      {"word starts", "Visual Studio Code", "vsc",
       first_at_start + (word_start + gap(5)) + (word_start + gap(5)) + length(16), {0, 6, 12}},
      {"last word", "Visual Studio Code", "code",
       word_start + (plain + run1) + (plain + run2) + (plain + run3) + lead(12) + length(16),
       {12, 13, 14, 15}},
      {"run bonus resets after a gap", "abxcd", "abcd",
       first_at_start + (plain + run1) + (plain + gap(1)) + (plain + run1) + length(5),
       {0, 1, 3, 4}},
      {"gap cost capped", "a0000000000000000000b", "ab",
       first_at_start + (plain + gap(19)) + length(21), {0, 20}},
      {"lead cost capped, mid-word start", "xxxxxxxxxxxxab", "ab",
       plain + (plain + run1) + lead(12) + length(14), {12, 13}},
      {"dropped separators leave letters consecutive", "a_b_a_b", "ab",
       first_at_start + (word_start + run1) + prefix + length(4), {0, 1}},
      {"backward fill moves letters right", "aab", "ab",
       plain + (plain + run1) + lead(1) + length(3), {1, 2}},
      {"single letter", "Notepad", "p", plain + lead(4) + length(7), {4}},
      {"query longer than text", "Note", "notes", std::nullopt, {}},
      {"not a subsequence", "Notepad", "nx", std::nullopt, {}},
      {"out of order", "Notepad", "dn", std::nullopt, {}},
      {"empty text", "---", "a", std::nullopt, {}},
  };
  // Shared by all rows, so positions left over from an earlier match would fail the comparison.
  std::vector<std::uint32_t> pos;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const PreparedText text = prepare_text(row.text);
    const auto score = match_score(text.view(), normalize_text(row.query), pos);
    ASSERT_EQ(score.has_value(), row.score.has_value());
    if (!score) continue;
    EXPECT_EQ(*score, *row.score);
    EXPECT_EQ(pos, row.pos);
  }
}

TEST(MatchScore, WorkedExamplesFromTheRules) {
  // The figures the ranking is tuned around, as plain numbers.
  std::vector<std::uint32_t> pos;
  // A query that does not match becomes -999, which is none of the expected figures.
  const auto score = [&pos](const char* text, const char* query) {
    return match_score(prepare_text(text).view(), normalize_text(query), pos).value_or(-999);
  };
  EXPECT_EQ(score("Notepad", "notepad"), 204);
  EXPECT_EQ(score("Notepad", "note"), 95);
  EXPECT_EQ(score("Notepad", "npd"), 14);
  EXPECT_EQ(score("Visual Studio Code", "vsc"), 29);
  EXPECT_EQ(score("Visual Studio Code", "code"), 38);
}

struct BoundCase {
  const char* name;
  std::string text;
  std::string query;
  int bound;  // MatchBound's value for this text
};

// The bound may never be below the score, and is reached where every matched letter
// starts a word and follows the previous one.
TEST(MatchBound, NeverBelowTheScoreAndReachedByTheBestShapes) {
  // The bound assumes that the letters after the first each start a word and continue the run. For
  // "note" in "Notepad" that gives 21 + 25 + 29 + 33 + 30 - 1 = 137, while the real score is 95,
  // because those letters earn 1 and not 15.
  const BoundCase cases[] = {
      {"exact, all word starts: reached", "A.B.C", "abc",
       first_at_start + (word_start + run1) + (word_start + run2) + prefix + exact + length(3)},
      {"first letter later, all word starts: reached", "x A.B", "ab",
       word_start + lead(1) + (word_start + run1) + length(3)},
      {"prefix of a longer name", "Notepad", "note",
       first_at_start + (word_start + run1) + (word_start + run2) + (word_start + run3) +
           prefix + length(7)},
      {"first letter elsewhere", "Visual Studio Code", "code",
       word_start + lead(1) + (word_start + run1) + (word_start + run2) + (word_start + run3) +
           length(16)},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const PreparedText text = prepare_text(row.text);
    const std::u32string query = normalize_text(row.query);
    const MatchBound bound(query.size());
    // Reads the first character of both, so a row needs a text and a query that do not fold to
    // nothing. The flag tells whether the match may begin at position 0; if not, the start and
    // prefix bonuses are out of reach and at least one leading character is paid for.
    const std::int64_t most = bound.at_most(text.chars.size(), text.chars[0] == query[0]);
    EXPECT_EQ(most, row.bound);
    // The limit for any text must hold for this length as well.
    EXPECT_LE(most, bound.at_most_any());
    std::vector<std::uint32_t> pos;
    const auto score = match_score(text.view(), query, pos);
    ASSERT_TRUE(score.has_value());
    EXPECT_LE(*score, most);
  }
}

}  // namespace
}  // namespace tovima::search
