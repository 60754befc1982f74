/*
 * Checks the index that resolves learned usage, stored by query text and item identifier, into
 * boosts and terms by catalogue position. A test builds a catalogue and a usage record, calls
 * refresh() with both, then reads boosts_for(), term() and term_bound(). Since positions belong to
 * one catalogue, fits() tells whether the resolved data still suits a given pair, and invalidate()
 * covers the changes it cannot notice.
 */
#include "search/usage_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/catalog_of.h"

namespace tovima::search {
namespace {

using test_support::catalog_of;

constexpr std::uint64_t now = 1'700'000'000;

// The boost of catalogue position `position` for the typed query; 0 when absent.
std::int32_t boost_at(const UsageIndex& index, std::string_view typed, std::uint32_t position) {
  // An absent position and a boost of 0 look the same to the caller, which is enough for the table
  // below.
  for (const auto& b : index.boosts_for(typed)) {
    if (b.position == position) return b.boost;
  }
  return 0;
}

struct BoostCase {
  const char* name;
  std::string typed;   // normalized query text
  std::int32_t boost;  // boost of item "x"; 0 when absent
};

TEST(UsageIndexBoosts, ExactAndShorterQueries) {
  const Catalog catalog = catalog_of({"y", "x", "z"});
  model::Usage usage;
  usage.queries["note"] = {{"x", 2}, {"y", 9}};
  usage.queries["no"] = {{"x", 1}};
  usage.queries["n"] = {{"x", 4}};
  usage.queries["calc"] = {{"z", 1}};
  UsageIndex index;
  index.refresh(catalog, usage);

  // A stored query that the typed text extends gives 22 + 8 per launch, and the largest one
  // counts, not the sum: "notepad" gets max(30, 38) = 38.
  const BoostCase cases[] = {
      {"exact query, two launches: 70 + 2*25", "note", 70 + 2 * 25},
      {"extends 'no' (22 + 8) and 'note' (22 + 2*8): the larger", "notepad", 22 + 8 * 2},
      {"extends only 'no'", "not", 22 + 8 * 1},
      {"equal to 'no': exact rule, one launch", "no", 70 + 25 * 1},
      {"one-byte stored query never boosts longer ones", "nx", 0},
      {"one-byte stored query boosts itself exactly", "n", 70 + 25 * 4},
      {"unrelated query", "paint", 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(boost_at(index, row.typed, 1), row.boost);
  }
}

TEST(UsageIndexBoosts, CountsAreCapped) {
  const Catalog catalog = catalog_of({"six", "many", "five", "lots"});
  model::Usage usage;
  usage.queries["note"] = {{"six", 6}, {"many", 1000}};
  usage.queries["no"] = {{"five", 5}, {"lots", 4000}};
  UsageIndex index;
  index.refresh(catalog, usage);
  // The caps differ: 6 launches for the exact query (220) and 5 for a shorter one (62). Boosts
  // from both rules come back in one list ordered by position.
  EXPECT_EQ(index.boosts_for("note"),
            (std::vector<PositionBoost>{{0, 70 + 25 * 6}, {1, 70 + 25 * 6}, {2, 22 + 8 * 5},
                                        {3, 22 + 8 * 5}}));
}

TEST(UsageIndexBoosts, ExactBeatsShorterWhateverTheOrder) {
  const Catalog catalog = catalog_of({"x"});
  model::Usage usage;
  usage.queries["note"] = {{"x", 1}};
  usage.queries["no"] = {{"x", 6}};
  usage.queries["not"] = {{"x", 6}};
  UsageIndex index;
  index.refresh(catalog, usage);
  // One exact launch gives 95, more than the 62 a shorter query can reach at its cap, so the exact
  // rule wins even against six launches after "no" and "not".
  EXPECT_EQ(index.boosts_for("note"), (std::vector<PositionBoost>{{0, 70 + 25 * 1}}));
  EXPECT_EQ(index.boosts_for("notes"), (std::vector<PositionBoost>{{0, 22 + 8 * 5}}));
}

TEST(UsageIndexBoosts, EveryEntryWithTheIdentifierIsBoostedAndUnknownOnesAreNot) {
  const Catalog catalog = catalog_of({"x", "y", "x"});
  model::Usage usage;
  usage.queries["note"] = {{"x", 1}, {"gone", 3}};
  UsageIndex index;
  index.refresh(catalog, usage);
  EXPECT_EQ(index.boosts_for("note"),
            (std::vector<PositionBoost>{{0, 70 + 25 * 1}, {2, 70 + 25 * 1}}));
  EXPECT_TRUE(index.boosts_for("paint").empty());
}

TEST(UsageIndexTerms, ResolvedByPositionWithTheirLargestValue) {
  const Catalog catalog = catalog_of({"a", "b", "c"});
  model::Usage usage;
  usage.items["c"] = {10, now - 90 * 86'400};  // two half-lives: 53 fades to 13
  // Zero launches give ln 1 * 22 = 0, so this item's bound is 0, just like that of "b", which has
  // no usage at all.
  usage.items["a"] = {0, now};
  usage.items["elsewhere"] = {5, now};
  UsageIndex index;
  index.refresh(catalog, usage);
  ASSERT_TRUE(index.has_terms());
  EXPECT_EQ(index.term_bound(0), 0);
  EXPECT_EQ(index.term_bound(1), 0);
  EXPECT_EQ(index.term_bound(2), 53);  // round(ln 11 * 22)
  // The bound of 53 ignores age, while the term at a given time has faded to a quarter of it.
  EXPECT_EQ(index.term(2, now), 13);
  EXPECT_EQ(index.term(1, now), 0);
}

TEST(UsageIndexRefresh, FollowsCatalogueSwapsAndInvalidation) {
  const Catalog first = catalog_of({"x", "y"});
  const Catalog second = catalog_of({"y", "x"});
  model::Usage usage;
  usage.queries["note"] = {{"x", 1}};
  UsageIndex index;
  EXPECT_FALSE(index.fits(first, usage));
  index.refresh(first, usage);
  EXPECT_TRUE(index.fits(first, usage));
  EXPECT_EQ(boost_at(index, "note", 0), 95);

  // The boost belongs to position 0 of the first catalogue; used with the second, where "x" is at
  // 1, it would go to "y".
  EXPECT_FALSE(index.fits(second, usage));  // same size, another catalogue
  index.refresh(second, usage);
  EXPECT_EQ(boost_at(index, "note", 0), 0);
  EXPECT_EQ(boost_at(index, "note", 1), 95);

  usage.queries["note"]["x"] = 6;  // a change that keeps every size: only invalidate() tells
  // Counts are not compared, so code that changes one in place has to call invalidate(), or the
  // old boost of 95 looks current.
  EXPECT_TRUE(index.fits(second, usage));
  index.invalidate();
  EXPECT_FALSE(index.fits(second, usage));
  index.refresh(second, usage);
  EXPECT_EQ(boost_at(index, "note", 1), 220);

  usage.items["y"] = {1, now};  // a new item changes the count of items
  EXPECT_FALSE(index.fits(second, usage));
}

TEST(UsageIndexRefresh, EmptyUsageResolvesNothing) {
  const Catalog catalog = catalog_of({"x"});
  const model::Usage usage;
  UsageIndex index;
  index.refresh(catalog, usage);
  // Resolved with nothing to offer is not the same as never refreshed: an index without a refresh
  // does not fit.
  EXPECT_TRUE(index.fits(catalog, usage));
  EXPECT_FALSE(index.has_terms());
  EXPECT_TRUE(index.boosts_for("x").empty());
}

}  // namespace
}  // namespace tovima::search
