/*
 * Checks the launch statistics from their JSON text up to the saved file. A model::Usage holds two
 * maps: items, with a count and a last launch time, and queries, with a count for each item
 * launched from them. The first tests read and write the text, the next ones count launches and
 * prune records in memory, and those on the UsageFile fixture go through a real directory. The
 * size limit on queries matters throughout the counting tests: going over 400 cuts the map back to
 * 300.
 */
#include "index/usage_file.h"

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_io.h"
#include "support/temp_dir.h"

namespace tovima::index {

// Failures show the record as its file text.
void PrintTo(const model::Usage& usage, std::ostream* out) { *out << usage_json(usage); }

namespace {

constexpr std::uint32_t max_u32 = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t max_u64 = std::numeric_limits<std::uint64_t>::max();

// A record with one item and no queries, the starting point of many expected values below.
model::Usage one_item(std::string id, std::uint32_t count, std::uint64_t last) {
  model::Usage usage;
  usage.items[std::move(id)] = model::ItemStat{count, last};
  return usage;
}

// 400 stored queries "q0".."q399" pointing to one item, with totals chosen by `total_of`.
template <class TotalOf>
model::Usage full_queries(TotalOf total_of) {
  model::Usage usage;
  // With one item under each query, a query's total is exactly the number total_of returns. 400 is
  // the largest size that does not trigger the cut, so one new query is enough to cross it.
  for (int i = 0; i < 400; ++i) usage.queries["q" + std::to_string(i)]["app"] = total_of(i);
  return usage;
}

struct LoadCase {
  const char* name;
  std::string text;
  model::Usage expected;  // empty statistics for a file that breaks a rule
};

// One broken value refuses the whole text; nothing is loaded in part. Repeats are treated in two
// ways: a field name given twice, such as "count", refuses the file, while a repeated map key,
// such as an item identifier, keeps the later value.
TEST(UsageFromText, AppliesTheFileRules) {
  const model::Usage empty;
  // Both maps are filled, so a row that expects this record shows that items and queries were each
  // read.
  const model::Usage sample = [] {
    model::Usage usage = one_item("a", 3, 1700000000);
    usage.queries["no"]["a"] = 2;
    return usage;
  }();
  // Both top-level keys are required and unknown ones are skipped. Counts must be written as plain
  // integers from 0 to 4294967295: 1e0 is refused although its value is 1. The positional form
  // replaces objects with arrays in field order, so [3,1700000000] is count, then last.
  const LoadCase cases[] = {
      {"both keys", R"({"items":{"a":{"count":3,"last":1700000000}},"queries":{"no":{"a":2}}})", sample},
      {"keys in the other order", R"({"queries":{"no":{"a":2}},"items":{"a":{"count":3,"last":1700000000}}})",
       sample},
      {"positional form", R"([{"a":[3,1700000000]},{"no":{"a":2}}])", sample},
      {"positional form with one value", R"([{}])", empty},
      {"positional form with three values", R"([{},{},{}])", empty},
      {"only items", R"({"items":{"a":{"count":3,"last":1}}})", empty},
      {"only queries", R"({"queries":{}})", empty},
      {"extra top-level key", R"({"v":[1,{"x":null}],"items":{"a":{"count":3,"last":1700000000}},"queries":{"no":{"a":2}}})",
       sample},
      {"items given twice", R"({"items":{},"items":{},"queries":{}})", empty},
      {"queries given twice", R"({"items":{},"queries":{},"queries":{}})", empty},
      {"items null", R"({"items":null,"queries":{}})", empty},
      {"items as an array", R"({"items":[],"queries":{}})", empty},
      {"count -1", R"({"items":{"a":{"count":-1,"last":1}},"queries":{}})", empty},
      {"count 1.5", R"({"items":{"a":{"count":1.5,"last":1}},"queries":{}})", empty},
      {"count 1e0", R"({"items":{"a":{"count":1e0,"last":1}},"queries":{}})", empty},
      {"count 4294967296", R"({"items":{"a":{"count":4294967296,"last":1}},"queries":{}})", empty},
      {"count 4294967295", R"({"items":{"a":{"count":4294967295,"last":1}},"queries":{}})",
       one_item("a", max_u32, 1)},
      {"last 18446744073709551615", R"({"items":{"a":{"count":1,"last":18446744073709551615}},"queries":{}})",
       one_item("a", 1, max_u64)},
      {"last 18446744073709551616", R"({"items":{"a":{"count":1,"last":18446744073709551616}},"queries":{}})",
       empty},
      {"last as a string", R"({"items":{"a":{"count":1,"last":"1"}},"queries":{}})", empty},
      {"item with an extra key", R"({"items":{"a":{"pinned":true,"count":1,"last":2}},"queries":{}})",
       one_item("a", 1, 2)},
      {"item with count twice", R"({"items":{"a":{"count":1,"count":1,"last":2}},"queries":{}})", empty},
      {"item without last", R"({"items":{"a":{"count":1}},"queries":{}})", empty},
      {"item as a short array", R"({"items":{"a":[1]},"queries":{}})", empty},
      {"item as a long array", R"({"items":{"a":[1,2,3]},"queries":{}})", empty},
      {"item as a number", R"({"items":{"a":1},"queries":{}})", empty},
      {"repeated identifier keeps the later", R"({"items":{"a":{"count":1,"last":1},"a":{"count":2,"last":9}},"queries":{}})",
       one_item("a", 2, 9)},
      {"repeated query keeps the later map", R"({"items":{},"queries":{"n":{"a":1,"b":1},"n":{"c":4}}})", [] {
         model::Usage usage;
         // The later map replaces the earlier one and is not merged into it, so a and b are gone.
         usage.queries["n"]["c"] = 4;
         return usage;
       }()},
      {"repeated identifier in a query", R"({"items":{},"queries":{"n":{"a":1,"a":5}}})", [] {
         model::Usage usage;
         // The later count wins; the two are not added up to 6.
         usage.queries["n"]["a"] = 5;
         return usage;
       }()},
      {"query count -1", R"({"items":{},"queries":{"n":{"a":-1}}})", empty},
      {"query count 4294967296", R"({"items":{},"queries":{"n":{"a":4294967296}}})", empty},
      {"query counts as an array", R"({"items":{},"queries":{"n":[1]}})", empty},
      {"whitespace after the value", "{\"items\":{},\"queries\":{\"n\":{\"a\":1}}} \r\n\t", [] {
         model::Usage usage;
         // Trailing JSON whitespace is accepted, whereas the next two rows put other text after
         // the value and lose the file.
         usage.queries["n"]["a"] = 1;
         return usage;
       }()},
      {"a letter after the value", R"({"items":{},"queries":{"n":{"a":1}}}x)", empty},
      {"a second object after the value", R"({"items":{},"queries":{"n":{"a":1}}}{})", empty},
      {"byte-order mark", "\xEF\xBB\xBF{\"items\":{},\"queries\":{\"n\":{\"a\":1}}}", empty},
      {"null", "null", empty},
      {"empty text", "", empty},
      // The record is level 1, so a skipped key's value may nest 126 levels more.
      {"nesting of 127 levels in a skipped key",
       R"({"items":{},"queries":{"n":{"a":1}},"x":)" + std::string(126, '[') + std::string(126, ']') + "}", [] {
         model::Usage usage;
         // The 126 arrays and the record make 127 levels, the deepest that loads. One more array
         // refuses the file, even under a key whose value is not used.
         usage.queries["n"]["a"] = 1;
         return usage;
       }()},
      {"nesting of 128 levels in a skipped key",
       R"({"items":{},"queries":{"n":{"a":1}},"x":)" + std::string(127, '[') + std::string(127, ']') + "}", empty},
  };
  for (const LoadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A refused text compares as an empty record here, so the rows meant to load carry at least
    // one item or query to tell the two apart.
    EXPECT_EQ(usage_from_text(c.text).value_or(model::Usage{}), c.expected);
  }
}

TEST(UsageJson, IsCompactWithCountBeforeLast) {
  model::Usage usage = one_item("C:\\Tools\\\xC3\xA9.lnk", 2, 7);
  usage.queries["to"]["C:\\Tools\\\xC3\xA9.lnk"] = 2;
  EXPECT_EQ(usage_json(usage),
            "{\"items\":{\"C:\\\\Tools\\\\\xC3\xA9.lnk\":{\"count\":2,\"last\":7}},"
            "\"queries\":{\"to\":{\"C:\\\\Tools\\\\\xC3\xA9.lnk\":2}}}");
  // Both keys are written even when empty, because the reader refuses a text that lacks either.
  EXPECT_EQ(usage_json(model::Usage{}), "{\"items\":{},\"queries\":{}}");
}

TEST(UsageJson, EveryRecordReadsBackIdentical) {
  model::Usage large;
  for (int i = 0; i < 50; ++i) {
    large.items["item" + std::to_string(i)] = model::ItemStat{static_cast<std::uint32_t>(i), 1700000000u + i};
    // The remainder spreads the 50 items over seven queries, so each query holds several items.
    large.queries["q" + std::to_string(i % 7)]["item" + std::to_string(i)] = static_cast<std::uint32_t>(i);
  }
  // The literal has eight bytes before its closing zero, so a length of 9 takes that zero in too.
  // The identifier thus covers a quote, a backslash, control characters, a three-byte character
  // and a NUL.
  model::Usage extremes = one_item(std::string("\"\\\n\x01 \xE2\x82\xAC", 9), max_u32, max_u64);
  extremes.queries["\xC3\xA7"]["x"] = max_u32;
  extremes.queries["empty"];  // a loaded file may hold a query without items
  const model::Usage records[] = {model::Usage{}, one_item("a", 0, 0), large, extremes};
  for (const model::Usage& record : records) {
    SCOPED_TRACE(usage_json(record));
    // The optional is compared directly, so a refused text differs even from the empty record.
    EXPECT_EQ(usage_from_text(usage_json(record)), record);
  }
}

// A launch adds one to the item, sets its last time to the one passed in, and adds one under the
// folded query. A query that folds to nothing touches only the item.
TEST(CountLaunch, CountsTheItemAndTheFoldedQuery) {
  struct Case {
    const char* name;
    model::Usage before;
    const char* query;
    model::Usage expected;
  };
  const Case cases[] = {
      {"first launch, empty query", model::Usage{}, "", one_item("app", 1, 500)},
      {"query of punctuation folds to nothing", model::Usage{}, "!!! ?", one_item("app", 1, 500)},
      {"query folds to lower case letters", model::Usage{}, "Note!", [] {
         model::Usage usage = one_item("app", 1, 500);
         usage.queries["note"]["app"] = 1;
         return usage;
       }()},
      {"accents fold away", model::Usage{}, "Configura\xC3\xA7\xC3\xB5" "es", [] {
         model::Usage usage = one_item("app", 1, 500);
         // The accented letters fold to c and o. The literal is split before "es" because a hex
         // escape takes in the hex digits that follow it, and e is one.
         usage.queries["configuracoes"]["app"] = 1;
         return usage;
       }()},
      {"later launch adds to both", [] {
         model::Usage usage = one_item("app", 4, 100);
         usage.queries["note"]["app"] = 2;
         usage.queries["note"]["other"] = 1;
         return usage;
       }(),
       "note", [] {
         model::Usage usage = one_item("app", 5, 500);
         usage.queries["note"]["app"] = 3;
         // Only the launched item's count rises, here from 2 to 3; other items under the same
         // query keep theirs.
         usage.queries["note"]["other"] = 1;
         return usage;
       }()},
      {"count saturates", one_item("app", max_u32, 1), "", one_item("app", max_u32, 500)},
      {"query count saturates", [] {
         model::Usage usage = one_item("app", 1, 1);
         usage.queries["n"]["app"] = max_u32;
         return usage;
       }(),
       "n", [] {
         model::Usage usage = one_item("app", 2, 500);
         // The count stays at its maximum instead of wrapping to 0. Each count saturates on its
         // own: the item still goes from 1 to 2.
         usage.queries["n"]["app"] = max_u32;
         return usage;
       }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases are const and count_launch changes the record in place, so each runs on a copy.
    model::Usage usage = c.before;
    count_launch(usage, "app", c.query, 500);
    EXPECT_EQ(usage, c.expected);
  }
}

TEST(CountLaunch, TheFourHundredAndFirstQueryCutsBackToThreeHundred) {
  // Totals 2..401; the new query's total of 1 is the lowest, so it goes with q0..q99.
  model::Usage usage = full_queries([](int i) { return static_cast<std::uint32_t>(i + 2); });
  // The new key makes 401, and the cut goes down to 300 rather than back to 400, so 101 queries
  // leave.
  count_launch(usage, "app", "fresh", 1);
  ASSERT_EQ(usage.queries.size(), 300u);
  // The query just counted gets no exemption from the cut.
  EXPECT_FALSE(usage.queries.contains("fresh"));
  for (int i = 0; i < 400; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(usage.queries.contains("q" + std::to_string(i)), i >= 100);
  }
  // Cutting queries leaves the items alone, so the launch still counts although its query was
  // dropped.
  EXPECT_EQ(usage.items.at("app").count, 1u);
}

TEST(CountLaunch, TheNewQuerySurvivesTheCutWhenOthersAreLower) {
  // 150 queries with a total of 0 and 250 with 5: 101 of the zeros go, the new one stays.
  model::Usage usage = full_queries([](int i) { return i < 150 ? 0u : 5u; });
  count_launch(usage, "app", "fresh", 1);
  ASSERT_EQ(usage.queries.size(), 300u);
  EXPECT_TRUE(usage.queries.contains("fresh"));
  // Which zeros stay depends on the map's order, so only their number is checked.
  int zeros = 0;
  for (int i = 0; i < 400; ++i) {
    const std::string key = "q" + std::to_string(i);
    if (i >= 150) {
      EXPECT_TRUE(usage.queries.contains(key)) << key;
    } else if (usage.queries.contains(key)) {
      ++zeros;
    }
  }
  // 150 zeros less the 101 removed leave 49, which with the 250 fives and the new query make 300.
  EXPECT_EQ(zeros, 49);
}

TEST(CountLaunch, AmongEqualTotalsTheFirstInTheMapsOrderGo) {
  // 401 loaded queries of total 1; counting under one of them adds no key, so the order
  // read here is the one the cut sorts stably: q7 rises to 2 and the first 101 others go.
  model::Usage usage;
  for (int i = 0; i < 401; ++i) usage.queries["q" + std::to_string(i)]["app"] = 1;
  std::vector<std::string> order;
  // The keys are copied before the launch is counted, since the cut erases some of them from the
  // map.
  for (const auto& [query, counts] : usage.queries) order.push_back(query);

  count_launch(usage, "app", "q7", 1);
  ASSERT_EQ(usage.queries.size(), 300u);
  EXPECT_TRUE(usage.queries.contains("q7"));
  std::size_t lower_seen = 0;
  for (const std::string& query : order) {
    if (query == "q7") continue;
    SCOPED_TRACE(query);
    // Positions 0 to 100 among the others must be gone and the rest present: 400 less 101 is 299,
    // and q7 makes 300.
    EXPECT_EQ(usage.queries.contains(query), lower_seen >= 101);
    ++lower_seen;
  }
}

// The cut is part of counting a query, so a record over the limit stays that size while launches
// arrive without one.
TEST(CountLaunch, KeepsMoreThanFourHundredQueriesUntilAQueryIsCounted) {
  model::Usage usage = full_queries([](int i) { return static_cast<std::uint32_t>(i); });
  usage.queries["extra"]["app"] = 1;
  count_launch(usage, "app", "", 1);
  EXPECT_EQ(usage.queries.size(), 401u);
  count_launch(usage, "app", "q5", 2);  // an existing query still triggers the check
  EXPECT_EQ(usage.queries.size(), 300u);
}

TEST(PruneUsage, DropsWhatTheNewCatalogueLacks) {
  model::Usage usage = one_item("kept", 3, 30);
  usage.items["gone"] = model::ItemStat{5, 50};
  usage.queries["both"]["kept"] = 1;
  usage.queries["both"]["gone"] = 2;
  // Its only item is not in the new catalogue, so the query itself must go too and not stay behind
  // as an empty map.
  usage.queries["only gone"]["gone"] = 4;

  model::Usage expected = one_item("kept", 3, 30);
  expected.queries["both"]["kept"] = 1;

  // "unused" is in the catalogue but was never launched, and pruning must not create statistics
  // for it.
  prune_usage(usage, {"kept", "unused"});
  EXPECT_EQ(usage, expected);
}

TEST(PruneUsage, EmptyCatalogueEmptiesBothMaps) {
  model::Usage usage = one_item("a", 1, 1);
  usage.queries["n"]["a"] = 1;
  // An empty list means a catalogue without items, not a missing one, so a caller that passes one
  // loses all statistics.
  prune_usage(usage, {});
  EXPECT_EQ(usage, model::Usage{});
}

// GoogleTest builds a new fixture object for each test, so files left by one test are not in the
// directory object of the next.
class UsageFile : public ::testing::Test {
 protected:
  std::filesystem::path usage_file() const { return dir_ / "usage.json"; }
  std::optional<std::string> saved_text() const { return base::read_file(usage_file()); }
  // A directory at the temporary file's path cannot be opened for writing as a file, which makes a
  // save fail.
  void block_temporary_file() const { std::filesystem::create_directory(dir_ / "usage.tmp"); }

  test_support::TempDir dir_;
};

TEST_F(UsageFile, MissingFileGivesEmptyStatisticsAndCreatesNothing) {
  EXPECT_EQ(load_usage_from(usage_file()), model::Usage{});
  EXPECT_FALSE(std::filesystem::exists(usage_file()));
}

TEST_F(UsageFile, InvalidFileGivesEmptyStatisticsAndStaysAsItWas) {
  dir_.write_file("usage.json", R"({"items":{"a":{"count":-1,"last":0}},"queries":{}})");
  EXPECT_EQ(load_usage_from(usage_file()), model::Usage{});
  // The raw text is compared because loading again would give the same empty record had the file
  // been rewritten or removed.
  EXPECT_EQ(saved_text(), R"({"items":{"a":{"count":-1,"last":0}},"queries":{}})");
}

TEST_F(UsageFile, RecordedLaunchIsSavedAndLoadsBack) {
  model::Usage usage;
  record_launch_to(usage_file(), usage, "notepad", "Note!");
  // Ends the test before at() would throw for a missing item.
  ASSERT_EQ(usage.items.count("notepad"), 1u);
  EXPECT_GT(usage.items.at("notepad").last, 1600000000u);  // the clock's seconds since 1970
  EXPECT_EQ(usage.queries.at("note").at("notepad"), 1u);
  EXPECT_EQ(load_usage_from(usage_file()), usage);
  // The temporary file must not remain after a successful save.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "usage.tmp"));
}

TEST_F(UsageFile, ClearingWritesTwoEmptyMaps) {
  model::Usage usage = one_item("a", 1, 1);
  usage.queries["n"]["a"] = 1;
  clear_usage_to(usage_file(), usage);
  EXPECT_EQ(usage, model::Usage{});
  // Clearing empties the record in memory and also replaces the file's content; the file itself is
  // not deleted.
  EXPECT_EQ(saved_text(), "{\"items\":{},\"queries\":{}}");
}

TEST_F(UsageFile, FailedWriteKeepsThePreviousFileAndTheMemory) {
  model::Usage usage = one_item("a", 1, 1);
  // This save has to come before the path is blocked, or there would be no earlier file to keep.
  write_usage_to(usage_file(), usage);
  block_temporary_file();
  record_launch_to(usage_file(), usage, "b", "");
  // The launch still counts in memory, so memory runs ahead of the disk: a and b here, only a in
  // the file.
  EXPECT_EQ(usage.items.size(), 2u);
  EXPECT_EQ(load_usage_from(usage_file()), one_item("a", 1, 1));
}

}  // namespace
}  // namespace tovima::index
