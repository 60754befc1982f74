#include "index/icon_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using tovima::index::IconCache;
using tovima::index::IconUrl;

IconUrl url(std::string text) { return std::make_shared<const std::string>(std::move(text)); }
std::string id_of(int n) { return "id" + std::to_string(n); }

// Fills an empty cache with id0 .. id(count-1), URL "u<n>".
void fill(IconCache& cache, int count) {
  for (int n = 0; n < count; ++n) cache.insert(id_of(n), url("u" + std::to_string(n)));
}

TEST(IconCache, HoldsFiveHundredTwelveEntries) {
  IconCache cache;
  fill(cache, 512);
  EXPECT_EQ(cache.size(), 512u);
  ASSERT_NE(cache.get("id0"), nullptr);
  EXPECT_EQ(*cache.get("id0"), "u0");
  EXPECT_EQ(cache.get("missing"), nullptr);
}

TEST(IconCache, TheFiveHundredThirteenthEvictsTheFirstInsertedEvenJustAfterItsLookUp) {
  IconCache cache;
  fill(cache, 512);
  ASSERT_NE(cache.get("id0"), nullptr);  // a look-up does not make it younger
  cache.insert("id512", url("u512"));
  EXPECT_EQ(cache.size(), 512u);
  EXPECT_EQ(cache.get("id0"), nullptr);
  EXPECT_NE(cache.get("id1"), nullptr);
  EXPECT_NE(cache.get("id512"), nullptr);
}

TEST(IconCache, ReinsertingReplacesTheUrlButKeepsTheFirstInsertionAge) {
  IconCache cache;
  fill(cache, 512);
  cache.insert("id0", url("new"));
  EXPECT_EQ(cache.size(), 512u);  // a replacement evicts nothing
  EXPECT_EQ(*cache.get("id0"), "new");
  cache.insert("id512", url("u512"));
  EXPECT_EQ(cache.get("id0"), nullptr);  // still the oldest
  EXPECT_NE(cache.get("id1"), nullptr);
}

TEST(IconCache, ClearEmptiesMapAndOrder) {
  IconCache cache;
  fill(cache, 512);
  cache.clear();
  EXPECT_EQ(cache.size(), 0u);
  // With the order emptied too, 512 fresh entries fit again without evicting each other.
  for (int n = 1000; n < 1512; ++n) cache.insert(id_of(n), url("v"));
  EXPECT_EQ(cache.size(), 512u);
  EXPECT_NE(cache.get("id1000"), nullptr);
}

}  // namespace
