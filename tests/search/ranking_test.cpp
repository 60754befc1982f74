/*
 * Checks catalogue search from a typed query to the ordered hits: text score, learned boost, usage
 * term, tie-breaks and limit. Tests fill entries_ and usage_ through the fixture's helpers, and
 * search() then prepares the catalogue again, so edits between two searches take effect. Hits hold
 * indices into catalog_, which names() and compare_results read, so they have meaning only against
 * a catalogue prepared from the same entries. Many expected scores are written as sums whose parts
 * show which rule gave which points.
 */
#include "search/ranking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tovima::search {
namespace {

constexpr std::uint64_t now = 1'700'000'000;
// Taken off an alias's score before it competes with the name: "Task Manager" scores 95 for "task"
// and counts as 69.
constexpr int alias_penalty = 26;

using Positions = std::vector<std::uint32_t>;

class Ranking : public ::testing::Test {
 protected:
  // Adds an entry whose identifier is its name (or `id` when given).
  void add(std::string name, std::vector<std::string> aliases = {}, std::string id = {}) {
    model::Entry e;
    e.id = id.empty() ? name : id;
    e.name = std::move(name);
    e.aliases = std::move(aliases);
    entries_.push_back(std::move(e));
  }
  // Sets the count rather than adding to it, so a second call for the same query and identifier
  // replaces the first.
  void launch_after(const std::string& normalized_query, const std::string& id, std::uint32_t n) {
    usage_.queries[normalized_query][id] = n;
  }
  void launched(const std::string& id, std::uint32_t count, std::uint64_t last) {
    usage_.items[id] = {count, last};
  }
  std::vector<SearchHit> search(const std::string& query, std::size_t limit = 8) {
    catalog_ = prepare_search_items(entries_);
    LearnedUsage usage(usage_);
    return search_catalog(catalog_, query, limit, usage, now);
  }
  // The single hit of a search, with its name for the messages.
  SearchHit only_hit(const std::string& query) {
    auto hits = search(query);
    // An EXPECT, since the fatal ASSERT macros work only in functions returning void; a search
    // without hits then yields a default hit.
    EXPECT_EQ(hits.size(), 1u);
    return hits.empty() ? SearchHit{} : hits.front();
  }
  std::vector<std::string> names(const std::vector<SearchHit>& hits) const {
    std::vector<std::string> out;
    for (const auto& h : hits) out.push_back(catalog_.entries[h.index].name);
    return out;
  }

  std::vector<model::Entry> entries_;
  model::Usage usage_;
  Catalog catalog_;
};

// The expected matches are character positions in the original name, spaces included. They are
// empty when an alias gave the score, since its positions would point into another text.
struct ScoreCase {
  const char* name;
  std::string item;
  std::vector<std::string> aliases;
  std::string query;
  int score;
  Positions matches;
};

// A first character at the name's start gives 21, the next ones in a run 11, 15, 19 and then 23
// each. A prefix adds 30, an exact match 40 more, and every six folded characters cost 1. For
// "notepad": 21 + 11 + 15 + 19 + 23 + 23 + 23 + 30 + 40 - 1 = 204.
TEST_F(Ranking, ScoresWithoutUsage) {
  // Three letters from the start give 21 + 11 + 15 + 30 = 77; 102 / 6 = 17 leaves 60, and 108 / 6
  // = 18 leaves 59. Aliases get their chance only below 60, so these two lengths sit on either
  // side of that limit.
  const std::string abc102 = "abc" + std::string(99, 'x');   // prefix match scoring 60
  const std::string abc108 = "abc" + std::string(105, 'x');  // prefix match scoring 59
  const std::string abc162 = "abc" + std::string(159, 'x');  // prefix match scoring 50
  // Skipped characters cost 2 each, at most 20 before the first match, and a later word start
  // gives 15. So "vsc" scores 21 + (15 - 10) + (15 - 10) - 16 / 6 = 29; spaces count neither as
  // skipped nor in the length.
  const ScoreCase cases[] = {
      {"exact name", "Notepad", {}, "notepad", 204, {0, 1, 2, 3, 4, 5, 6}},
      {"name positions are unfolded characters", "Visual Studio Code", {}, "vsc", 29, {0, 7, 14}},
      {"weak name, alias that does not match", "Visual Studio Code", {"vscodium"}, "code", 38,
       {14, 15, 16, 17}},
      {"only the alias matches", "Gerenciador de Tarefas", {"Task Manager"}, "task",
       95 - alias_penalty, {}},
      {"good name: alias never looked at", "Calculadora", {"Calculator"}, "calc", 95,
       {0, 1, 2, 3}},
      {"punctuation-only name is found through its alias", "---", {"Dash"}, "dash",
       21 + (1 + 10) + (1 + 14) + (1 + 18) + 30 + 40 - 4 / 6 - alias_penalty, {}},
      {"name at 59 lets a better alias win", abc108, {"abc"}, "abc",
       117 - alias_penalty, {}},
      {"name at 60 keeps its score", abc102, {"abc"}, "abc", 60, {0, 1, 2}},
      {"alias that ties the name does not replace it", abc162, {"abcxxx"}, "abc", 50,
       {0, 1, 2}},
      {"alias one point better replaces the name", abc162, {"abcxx"}, "abc", 51, {}},
      {"first of two equal aliases wins (no positions either way)", "Zzz", {"paint", "paint"},
       "paint", 159 - alias_penalty, {}},
      {"query longer than the name, alias matches", "Paint", {"Microsoft Paint"}, "mspaint",
       // m at 0, s inside "microsoft" (gap 4), p a word start (gap 3), then a run of four
       21 + (1 - 8) + (15 - 6) + (1 + 10) + (1 + 14) + (1 + 18) + (1 + 22) - 14 / 6 -
           alias_penalty,
       {}},
      {"letters outside ASCII", "Ærø Café", {}, "ÆRØ", 21 + (1 + 10) + (1 + 14) + 30 - 7 / 6,
       {0, 1, 2}},
      {"other scripts", "Диспетчер задач", {}, "зад", 15 + (1 + 10) + (1 + 14) - 18 - 14 / 6,
       {10, 11, 12}},
      {"negative totals are still hits", std::string(200, 'x') + "a", {}, "a", 1 - 20 - 33,
       {200}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    entries_.clear();
    add(row.item, row.aliases);
    const SearchHit hit = only_hit(row.query);
    EXPECT_EQ(hit.index, 0u);
    EXPECT_EQ(hit.score, row.score);
    EXPECT_EQ(hit.matches, row.matches);
  }
}

// Spaces and punctuation fold away, so the first three queries are empty once folded and must find
// nothing rather than everything.
TEST_F(Ranking, NoHits) {
  add("Note", {"Notes App"});
  add("Paint");
  EXPECT_TRUE(search("   ").empty());
  EXPECT_TRUE(search("!?-").empty());
  EXPECT_TRUE(search("").empty());
  EXPECT_TRUE(search("zq").empty());
  EXPECT_TRUE(search("notesappx").empty());  // longer than the name and every alias
}

TEST_F(Ranking, QueryIsFoldedLikeTheNames) {
  add("Configurações");
  const SearchHit hit = only_hit("CONFIGURACOES!");
  EXPECT_EQ(hit.matches.size(), 13u);
  EXPECT_EQ(search("configuraçoes").front().score, hit.score);
}

// Launches count up to 6: nine give 70 + 6 * 25 = 220, not 295. "Note" finds the boost stored
// under "note" because the lookup uses the folded query.
TEST_F(Ranking, LaunchesAfterTheSameQueryBoost) {
  add("Notepad");
  launch_after("note", "Notepad", 2);
  EXPECT_EQ(only_hit("note").score, 95 + (70 + 2 * 25));
  launch_after("note", "Notepad", 9);
  EXPECT_EQ(only_hit("Note").score, 95 + (70 + 6 * 25));
}

TEST_F(Ranking, ShorterStoredQueryBoostsExtensions) {
  add("Notepad");
  // One launch after "no" is worth 22 + 8 = 30 to longer queries that begin with it.
  launch_after("no", "Notepad", 1);
  launch_after("n", "Notepad", 3);
  EXPECT_EQ(only_hit("not").score, (21 + 11 + 15 + 30 - 1) + 30);
  EXPECT_EQ(only_hit("note").score, 95 + 30);
  EXPECT_EQ(only_hit("notepad").score, 204 + 30);
  EXPECT_EQ(only_hit("no").score, (21 + 11 + 30 - 1) + (70 + 25));  // exact rule only
  EXPECT_EQ(only_hit("np").score, 21 + 1 - 6 - 1);                   // 'n' never boosts
}

// Both names score 95 for "note", so only the boost, stored under the identifier "npp", puts
// Notepad++ first.
TEST_F(Ranking, BoostGoesToTheLaunchedItemOnly) {
  add("Notepad");
  add("Notepad++", {}, "npp");
  launch_after("note", "npp", 1);
  const auto hits = search("note");
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(names(hits), (std::vector<std::string>{"Notepad++", "Notepad"}));
  EXPECT_EQ(hits[0].score, 95 + 95);
  EXPECT_EQ(hits[1].score, 95);
}

TEST_F(Ranking, UsageTermFollowsCountAndAge) {
  add("Notepad");
  // Ten launches give round(ln 11 * 22) = 53; 90 days are two half-lives of 45 days, which leave a
  // quarter, 13.
  launched("Notepad", 10, now - 90 * 86'400);
  EXPECT_EQ(only_hit("note").score, 95 + 13);
  launched("Notepad", 1, now);
  EXPECT_EQ(only_hit("note").score, 95 + 15);
}

TEST_F(Ranking, WithoutATimeGivenReadsTheSystemClock) {
  add("Notepad");
  // Takes the real time because the search below is given none; the moment that passes between
  // them is too short to change the rounded 15.
  launched("Notepad", 1, base::unix_seconds_now());
  catalog_ = prepare_search_items(entries_);
  LearnedUsage usage(usage_);
  const auto hits = search_catalog(catalog_, "note", 8, usage);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].score, 95 + 15);
}

TEST_F(Ranking, EqualTotalsOrderByFoldedLengthThenBytesThenCatalogue) {
  // Usage evens the totals out so that only the tie-breaks decide.
  add("Paint 3D", {}, "p3d");   // prefix 118 + boost 95 + term round(ln 4 * 22) = 30: 243
  add("Paint", {}, "p");        // exact 159 + boost 95: 254
  add("Paint", {}, "p-copy");   // 254, same name: catalogue order
  add("Paint!", {}, "p-bang");  // 254, same folded length, bytes after "Paint"
  add("Paint 2D", {}, "p2d");   // 243, bytes before "Paint 3D" though later in the catalogue
  for (const char* id : {"p3d", "p", "p-copy", "p-bang", "p2d"}) launch_after("paint", id, 1);
  launched("p3d", 3, now);
  launched("p2d", 3, now);
  const auto hits = search("paint");
  ASSERT_EQ(hits.size(), 5u);
  EXPECT_EQ(names(hits),
            (std::vector<std::string>{"Paint", "Paint", "Paint!", "Paint 2D", "Paint 3D"}));
  EXPECT_EQ(catalog_.entries[hits[0].index].id, "p");
  EXPECT_EQ(catalog_.entries[hits[1].index].id, "p-copy");
  EXPECT_EQ(hits[0].score, 159 + 95);
  EXPECT_EQ(hits[2].score, 159 + 95);
  EXPECT_EQ(hits[3].score, 118 + 95 + 30);
  EXPECT_EQ(hits[4].score, 118 + 95 + 30);
}

TEST_F(Ranking, CompareResultsKeys) {
  add("Paint 3D");
  add("Paint");
  add("Pbint");
  add("Paint");
  catalog_ = prepare_search_items(entries_);
  // Equal scores leave the order to the names; each index must follow the add() order above.
  const SearchHit p3d{0, 100, {}}, paint{1, 100, {}}, pbint{2, 100, {}}, paint2{3, 100, {}};
  EXPECT_TRUE(compare_results(catalog_, SearchHit{0, 101, {}}, paint));  // higher score
  EXPECT_TRUE(compare_results(catalog_, paint, p3d));                   // fewer characters
  EXPECT_FALSE(compare_results(catalog_, p3d, paint));
  EXPECT_TRUE(compare_results(catalog_, paint, pbint));                 // byte order
  EXPECT_FALSE(compare_results(catalog_, paint, paint2));               // equal: neither
  EXPECT_FALSE(compare_results(catalog_, paint2, paint));
}

TEST_F(Ranking, LimitKeepsTheBestAfterSorting) {
  for (int i = 0; i < 40; ++i) {
    // Zero to six leading x's move the start of "item", so catalogue order differs from ranked
    // order.
    add(std::string(static_cast<std::size_t>(i % 7), 'x') + "item " + std::to_string(i));
  }
  const auto all = search("item", 100);
  ASSERT_EQ(all.size(), 40u);
  for (std::size_t i = 1; i < all.size(); ++i) {
    EXPECT_FALSE(compare_results(catalog_, all[i], all[i - 1])) << i;
  }
  const auto top = search("item", 8);
  EXPECT_EQ(top, std::vector<SearchHit>(all.begin(), all.begin() + 8));

  entries_.resize(3);
  EXPECT_EQ(search("item", 8).size(), 3u);
  EXPECT_EQ(search("item", 1).size(), 1u);
}

}  // namespace
}  // namespace tovima::search
