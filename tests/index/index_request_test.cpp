/*
 * Checks the exact JSON text of the index statistics: which keys, in which order, with no blanks.
 */
#include "index/index_request.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using tovima::index::IndexStats;

TEST(IndexStatsJson, KeysInFieldOrderWithoutBlanks) {
  const IndexStats stats{212, 140, 31, 22, 17, 29, 840};
  EXPECT_EQ(tovima::index::index_stats_value(stats).dump(),
            R"({"total":212,"start_menu":140,"store":31,"app_paths":22,"system":17,)"
            R"("settings_pages":29,"elapsed_ms":840})");
}

TEST(IndexStatsJson, ZeroAndLargestValuesArePlainDecimals) {
  // The last value is 2^64 - 1; passing through a signed or floating-point type would change its
  // digits.
  const IndexStats stats{0, 0, 0, 0, 0, 0, 18446744073709551615ull};
  EXPECT_EQ(tovima::index::index_stats_value(stats).dump(),
            R"({"total":0,"start_menu":0,"store":0,"app_paths":0,"system":0,)"
            R"("settings_pages":0,"elapsed_ms":18446744073709551615})");
}

}  // namespace
