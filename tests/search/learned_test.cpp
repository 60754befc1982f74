/*
 * Checks the score that past launches add, which grows with the logarithm of the count and halves
 * with each 45 days since the last launch.
 */
#include "search/learned.h"

#include <gtest/gtest.h>

#include <string>

namespace tovima::search {
namespace {

constexpr std::uint64_t day = 86'400;
constexpr std::uint64_t now = 1'700'000'000;

struct TermCase {
  const char* name;
  std::uint32_t count;
  std::uint64_t last;
  std::uint64_t now;
  std::int32_t term;
};

TEST(UsageTerm, Table) {
  // Ten launches 90 days ago give ln 11 * 22, about 52.75, halved twice to 13.19 and rounded to
  // 13. The saturated count expects ln(2^32) * 22, about 488, so adding 1 to it must not wrap to
  // 0.
  const TermCase cases[] = {
      {"one launch just now: round(ln 2 * 22)", 1, now, now, 15},
      {"ten launches just now: round(ln 11 * 22)", 10, now, now, 53},
      {"ten launches 90 days ago: two half-lives", 10, now - 90 * day, now, 13},
      {"one launch 45 days ago: one half-life", 1, now - 45 * day, now, 8},
      {"last after now counts as age 0", 1, now + 1000, now, 15},
      {"clock before 1970 (it reads 0): no decay", 10, 5, 0, 53},
      {"zero count adds nothing", 0, now, now, 0},
      {"a launch long ago fades to nothing", 1, 0, now, 0},
      {"saturated count", 4'294'967'295u, now, now, 488},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(usage_term(model::ItemStat{row.count, row.last}, row.now), row.term);
  }
}

}  // namespace
}  // namespace tovima::search
