#include "search/learned.h"

#include <gtest/gtest.h>

#include <string>

namespace tovima::search {
namespace {

constexpr std::int64_t day = 86'400;
constexpr std::int64_t now = 1'700'000'000;

struct TermCase {
  const char* name;
  std::uint32_t count;
  std::uint64_t last;
  std::int64_t now;
  std::int32_t term;
};

TEST(UsageTerm, Table) {
  const TermCase cases[] = {
      {"one launch just now: round(ln 2 * 22)", 1, now, now, 15},
      {"ten launches just now: round(ln 11 * 22)", 10, now, now, 53},
      {"ten launches 90 days ago: two half-lives", 10, now - 90 * day, now, 13},
      {"one launch 45 days ago: one half-life", 1, now - 45 * day, now, 8},
      {"last after now counts as age 0", 1, now + 1000, now, 15},
      {"clock before 1970: no decay", 10, 5, -1, 53},
      {"zero count adds nothing", 0, now, now, 0},
      {"a launch long ago fades to nothing", 1, 0, now, 0},
      {"saturated count", 4'294'967'295u, now, now, 488},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(usage_term(model::ItemStat{row.count, row.last}, row.now), row.term);
  }
}

struct BoostCase {
  const char* name;
  std::string typed;  // normalized query text
  std::int32_t boost;  // boost of item "x"; 0 when absent
};

TEST(BoostTable, ExactAndShorterQueries) {
  model::Usage usage;
  usage.queries["note"] = {{"x", 2}, {"y", 9}};
  usage.queries["no"] = {{"x", 1}};
  usage.queries["n"] = {{"x", 4}};
  usage.queries["calc"] = {{"z", 1}};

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
    const BoostTable table = build_boost_table(usage, row.typed);
    const auto it = table.find("x");
    EXPECT_EQ(it == table.end() ? 0 : it->second, row.boost);
  }
}

TEST(BoostTable, CountsAreCapped) {
  model::Usage usage;
  usage.queries["note"] = {{"six", 6}, {"many", 1000}};
  usage.queries["no"] = {{"five", 5}, {"lots", 4000}};
  const BoostTable exact = build_boost_table(usage, "note");
  EXPECT_EQ(exact.at("six"), 70 + 25 * 6);
  EXPECT_EQ(exact.at("many"), 70 + 25 * 6);
  const BoostTable shorter = build_boost_table(usage, "notepad");
  EXPECT_EQ(shorter.at("five"), 22 + 8 * 5);
  EXPECT_EQ(shorter.at("lots"), 22 + 8 * 5);
}

TEST(BoostTable, ExactBeatsShorterWhateverTheOrder) {
  model::Usage usage;
  usage.queries["note"] = {{"x", 1}};
  usage.queries["no"] = {{"x", 6}};
  usage.queries["not"] = {{"x", 6}};
  EXPECT_EQ(build_boost_table(usage, "note").at("x"), 70 + 25 * 1);
  EXPECT_EQ(build_boost_table(usage, "notes").at("x"), 22 + 8 * 5);
}

TEST(BoostTable, EmptyUsageGivesEmptyTable) {
  EXPECT_TRUE(build_boost_table(model::Usage{}, "note").empty());
}

}  // namespace
}  // namespace tovima::search
