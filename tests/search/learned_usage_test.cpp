/*
 * Checks that LearnedUsage, which holds the usage statistics and resolves them against a
 * catalogue, never ranks from an outdated resolution. Each test searches for the same word, alters
 * the statistics or the catalogue, and searches again through the same object. The order of the
 * identifiers tells whether the alteration was seen.
 */
#include "search/learned_usage.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "search/ranking.h"
#include "support/catalog_of.h"

namespace tovima::search {
namespace {

using test_support::catalog_of;

constexpr std::uint64_t now = 1'700'000'000;

// The identifiers of the hits for "tool", best first.
std::vector<std::string> ranked(LearnedUsage& usage, const Catalog& catalog) {
  std::vector<std::string> ids;
  // Hits carry positions in the catalogue, so they are turned into identifiers, which stay
  // comparable between catalogues of different order.
  for (const SearchHit& hit : search_catalog(catalog, "tool", 8, usage, now)) {
    ids.push_back(catalog.entries[hit.index].id);
  }
  return ids;
}

TEST(LearnedUsage, AChangeShowsInTheNextSearch) {
  const Catalog catalog = catalog_of({"a", "b", "c"}, "Tool ");
  LearnedUsage usage;
  ASSERT_EQ(ranked(usage, catalog), (std::vector<std::string>{"a", "b", "c"}));

  // One stored launch of "c" for exactly this query is enough to lift it over the other two, which
  // keep their order.
  usage.change([](model::Usage& stats) { stats.queries["tool"]["c"] = 1; });
  EXPECT_EQ(ranked(usage, catalog), (std::vector<std::string>{"c", "a", "b"}));

  // The same number of items and queries as before: only the change itself tells.
  usage.change([](model::Usage& stats) {
    stats.queries["tool"].clear();
    stats.queries["tool"]["b"] = 1;
  });
  EXPECT_EQ(ranked(usage, catalog), (std::vector<std::string>{"b", "a", "c"}));

  // Emptying the statistics must bring back the first order, with no boost left over from the
  // earlier resolution.
  usage.change([](model::Usage& stats) { stats = {}; });
  EXPECT_EQ(ranked(usage, catalog), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(LearnedUsage, AChangeThatThrowsHalfwayStillShows) {
  const Catalog catalog = catalog_of({"a", "b"}, "Tool ");
  LearnedUsage usage;
  ASSERT_EQ(ranked(usage, catalog), (std::vector<std::string>{"a", "b"}));
  // The callback writes the item and then throws, so the statistics are already altered when
  // change is left by the exception. The next search has to see "b" first all the same.
  EXPECT_THROW(usage.change([](model::Usage& stats) {
    stats.items["b"] = {10, now};
    throw std::runtime_error("disk full");
  }),
               std::runtime_error);
  EXPECT_EQ(ranked(usage, catalog), (std::vector<std::string>{"b", "a"}));
}

TEST(LearnedUsage, ANewCatalogueIsResolvedByIdentifierNotByPosition) {
  const Catalog first = catalog_of({"a", "b", "c"}, "Tool ");
  const Catalog second = catalog_of({"c", "b", "a"}, "Tool ");
  model::Usage stats;
  stats.queries["tool"]["a"] = 1;
  LearnedUsage usage(stats);
  usage.resolve_for(first);
  EXPECT_EQ(ranked(usage, first), (std::vector<std::string>{"a", "b", "c"}));
  // The usage was last resolved for the first catalogue, where "a" has another position. The
  // search must notice the different catalogue by itself, without resolve_for.
  EXPECT_EQ(ranked(usage, second), (std::vector<std::string>{"a", "b", "c"}));
  usage.resolve_for(second);
  EXPECT_EQ(ranked(usage, second), (std::vector<std::string>{"a", "b", "c"}));
  // Resolving for one catalogue after another must leave the statistics themselves as they were
  // given.
  EXPECT_EQ(usage.stats(), stats);
}

}  // namespace
}  // namespace tovima::search
