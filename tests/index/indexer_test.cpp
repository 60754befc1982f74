/*
 * Serves index requests against real shared state with faked scans, disk and events, and checks
 * what changes and in which order. A request may clear icons and scan; it then merges the kept
 * lists that are switched on into the catalogue, prunes and writes the usage, saves the raw lists,
 * stores the counts, answers a waiting reply and last sends the event. The fakes append to the
 * rig's log, some with a snapshot of the state at that moment, so comparing the log checks the
 * sequence. Only the loop test uses a second thread.
 */
#include "index/indexer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "search/ranking.h"

namespace {

using tovima::base::Language;
using tovima::base::Settings;
using tovima::index::IndexerEffects;
using tovima::index::IndexerShared;
using tovima::index::IndexRequest;
using tovima::index::IndexStats;
using tovima::model::Entry;
using tovima::model::FileLaunch;
using tovima::model::ShellLaunch;
using tovima::model::SourceKind;
using tovima::model::Sources;

// The launch form follows the source: Start menu and App Paths entries start a file, the other
// three go through the shell.
Entry entry(SourceKind source, std::string id, std::string name, std::string target) {
  Entry e;
  e.id = std::move(id);
  e.name = std::move(name);
  e.source = source;
  if (source == SourceKind::StartMenu || source == SourceKind::AppPaths) {
    e.launch = FileLaunch{std::move(target), "", ""};
  } else {
    e.launch = ShellLaunch{std::move(target)};
  }
  return e;
}

// Distinct items per source; `tag` makes a second scan's items differ from the first's.
Sources sources_of(std::size_t start_menu, std::size_t store, std::size_t app_paths, std::size_t system,
                   std::size_t pages, const std::string& tag) {
  Sources s;
  const std::size_t counts[] = {start_menu, store, app_paths, system, pages};
  for (std::size_t k = 0; k < 5; ++k) {
    for (std::size_t n = 0; n < counts[k]; ++n) {
      // Tag new, list 2, position 1 gives new2_1, and tests look entries up by such ids. k doubles
      // as the SourceKind, so the counts above must stay in the enum's order.
      const std::string id = tag + std::to_string(k) + "_" + std::to_string(n);
      s[k].push_back(entry(static_cast<SourceKind>(k), id, "Name " + id, "C:\\" + id + ".exe"));
    }
  }
  return s;
}

std::string counts_text(const Sources& s) {
  std::string text;
  // The length is read before this list is appended: 0, 2, 4 and 6 add a comma and 8 does not,
  // giving 3,2,2,1,1. This holds only while every count has one digit.
  for (const auto& list : s) text += std::to_string(list.size()) + (text.size() < 8 ? "," : "");
  return text;
}

// The shared state and recorded effects of one indexer, served on the test's thread.
struct Rig {
  tovima::base::RwGuarded<Settings> settings;
  tovima::base::MutexGuarded<tovima::search::LearnedUsage> usage;
  tovima::base::RwGuarded<tovima::search::Catalog> catalog;
  tovima::base::RwGuarded<IndexStats> last_stats;
  std::atomic<bool> indexing{false};
  // Refers to the fields above rather than copying them, so the tests read the indexer's changes
  // straight from the rig.
  IndexerShared shared{settings, usage, catalog, last_stats, indexing};

  Sources full_scan_result = sources_of(3, 2, 2, 1, 1, "new");
  // Element 0 is the Start menu list, the only one a Start menu scan returns.
  std::vector<Entry> start_menu_result = sources_of(4, 0, 0, 0, 0, "menu")[0];
  std::vector<std::string> log;
  std::vector<Sources> saved;
  // Set by a test that passes a reply, so that emit can note whether it was settled by then; null
  // logs none.
  std::optional<tovima::base::OneshotReceiver<IndexStats>>* waiter = nullptr;

  IndexerEffects effects() {
    IndexerEffects e;
    e.scan_all_sources = [this](Language language) {
      log.push_back("scan_all " + std::string(tovima::base::language_key(language)));
      // The flag must already be on while the scan runs; emit records whether it is off again.
      EXPECT_TRUE(indexing.load());
      return full_scan_result;
    };
    e.scan_start_menu = [this] {
      log.push_back("scan_start_menu");
      return start_menu_result;
    };
    e.clear_icons = [this] { log.push_back("clear_icons"); };
    e.write_usage = [this](const tovima::model::Usage& written) {
      log.push_back("write_usage " + std::to_string(written.items.size()));
    };
    e.save_index = [this](const Sources& kept) {
      // The catalogue is already swapped; the counts are not stored yet.
      log.push_back("save_index " + counts_text(kept) + " catalog " + std::to_string(catalog.read()->size()) +
                    " stats " + std::to_string(last_stats.read()->total));
      saved.push_back(kept);
    };
    e.emit = [this](std::string_view event, const nlohmann::ordered_json& payload) {
      std::string reply = "none";
      if (waiter != nullptr && *waiter) reply = (*waiter)->settled() ? "replied" : "pending";
      log.push_back(std::string(event) + " " + payload.dump() + " indexing " +
                    (indexing.load() ? "on" : "off") + " reply " + reply);
    };
    return e;
  }
};

TEST(Indexer, EffectsOfEachRequestKindInOrder) {
  const std::string full_counts = "3,2,2,1,1";
  const std::string event_full =
      R"(tovima://reindexed {"total":9,"start_menu":3,"store":2,"app_paths":2,"system":1,"settings_pages":1,"elapsed_ms":0})";
  struct Case {
    const char* name;
    // A plain function pointer, so each case builds its request anew just before serving it.
    IndexRequest (*make)();
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"full scan", [] { return IndexRequest::full_scan(); },
       {"scan_all auto", "write_usage 0", "save_index " + full_counts + " catalog 9 stats 0",
        event_full + " indexing off reply none"}},
      {"clear icons and scan", [] { return IndexRequest::clear_icons_and_scan(); },
       {"clear_icons", "scan_all auto", "write_usage 0", "save_index " + full_counts + " catalog 9 stats 0",
        event_full + " indexing off reply none"}},
      {"start menu scan keeps the other lists", [] { return IndexRequest::start_menu_scan(); },
       {"scan_start_menu", "write_usage 0", "save_index 4,1,1,1,1 catalog 8 stats 0",
        R"(tovima://reindexed {"total":8,"start_menu":4,"store":1,"app_paths":1,"system":1,"settings_pages":1,"elapsed_ms":0})"
        " indexing off reply none"}},
      {"remerge scans nothing", [] { return IndexRequest::remerge(); },
       {"write_usage 0", "save_index 1,1,1,1,1 catalog 5 stats 0",
        R"(tovima://reindexed {"total":5,"start_menu":1,"store":1,"app_paths":1,"system":1,"settings_pages":1,"elapsed_ms":0})"
        " indexing off reply none"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    // One old entry per list: a list the request does not scan shows up with count 1, so a Start
    // menu scan gives 4,1,1,1,1 and a total of 8.
    Sources kept = sources_of(1, 1, 1, 1, 1, "old");
    const IndexerEffects effects = rig.effects();
    tovima::index::serve_index_request(c.make(), rig.shared, kept, effects);
    // elapsed_ms depends on the machine; the fakes take far less than a millisecond.
    for (auto& line : rig.log) {
      const auto at = line.find("\"elapsed_ms\":");
      // The key with its quotes and colon is 13 characters long, so at + 13 is the first digit;
      // the run of digits from there becomes 0.
      if (at != std::string::npos) line.replace(at + 13, line.find_first_not_of("0123456789", at + 13) - at - 13, "0");
    }
    EXPECT_EQ(rig.log, c.expected);
    EXPECT_FALSE(rig.indexing.load());
  }
}

TEST(Indexer, ARequestWithAReplyIsAnsweredBeforeTheEvent) {
  // The unary plus turns each lambda into a function pointer; the two then share one type, which
  // the braced list needs.
  for (auto make : {+[](tovima::index::IndexReply r) { return IndexRequest::full_scan(std::move(r)); },
                    +[](tovima::index::IndexReply r) { return IndexRequest::clear_icons_and_scan(std::move(r)); }}) {
    Rig rig;
    auto [reply, waiter] = tovima::base::make_oneshot<IndexStats>();
    // Keeps the waiter alive and in place while emit looks at it through the rig.
    std::optional<tovima::base::OneshotReceiver<IndexStats>> held(std::move(waiter));
    rig.waiter = &held;
    Sources kept;
    tovima::index::serve_index_request(make(std::move(reply)), rig.shared, kept, rig.effects());
    ASSERT_FALSE(rig.log.empty());
    EXPECT_NE(rig.log.back().find("reply replied"), std::string::npos) << rig.log.back();
    const std::optional<IndexStats> stats = held->wait();
    ASSERT_TRUE(stats);
    EXPECT_EQ(*stats, rig.last_stats.copy());
    EXPECT_EQ(stats->total, 9u);
  }
}

TEST(Indexer, AWaiterThatGaveUpDoesNotDisturbTheRun) {
  Rig rig;
  auto [reply, waiter] = tovima::base::make_oneshot<IndexStats>();
  { auto gone = std::move(waiter); }
  Sources kept;
  tovima::index::serve_index_request(IndexRequest::full_scan(std::move(reply)), rig.shared, kept, rig.effects());
  EXPECT_EQ(rig.last_stats.read()->total, 9u);
  // The same four effects as a full scan without a reply.
  EXPECT_EQ(rig.log.size(), 4u);
}

TEST(Indexer, SwitchedOffSourcesAreScannedAndCountedButNotMerged) {
  Rig rig;
  rig.settings.write()->sources.store = false;
  rig.settings.write()->sources.system = false;
  rig.settings.write()->language = Language::En;
  Sources kept;
  tovima::index::serve_index_request(IndexRequest::full_scan(), rig.shared, kept, rig.effects());
  EXPECT_EQ(rig.log.front(), "scan_all en");
  // The counts per source tell what was scanned, while the total covers only merged items: 3 + 2 +
  // 1 = 6, without the 2 store and 1 system entries.
  const IndexStats stats = rig.last_stats.copy();
  EXPECT_EQ(stats.start_menu, 3u);
  EXPECT_EQ(stats.store, 2u);
  EXPECT_EQ(stats.app_paths, 2u);
  EXPECT_EQ(stats.system, 1u);
  EXPECT_EQ(stats.settings_pages, 1u);
  EXPECT_EQ(stats.total, 3u + 2u + 1u);
  EXPECT_EQ(rig.catalog.read()->size(), 6u);
  for (const Entry& e : rig.catalog.read()->entries) {
    EXPECT_NE(e.source, SourceKind::Store);
    EXPECT_NE(e.source, SourceKind::System);
  }
  ASSERT_EQ(rig.saved.size(), 1u);
  EXPECT_EQ(rig.saved[0], rig.full_scan_result);  // the raw lists are saved, switches aside
}

TEST(Indexer, RemergeOfNothingEmptiesTheCatalogue) {
  Rig rig;
  // Starts with two items, so the empty catalogue below can only come from the remerge.
  rig.catalog.replace(tovima::search::prepare_search_items(sources_of(2, 0, 0, 0, 0, "x")[0]));
  Sources kept;  // no "index.bin" at start-up
  tovima::index::serve_index_request(IndexRequest::remerge(), rig.shared, kept, rig.effects());
  EXPECT_EQ(rig.catalog.read()->size(), 0u);
  EXPECT_EQ(rig.last_stats.read()->total, 0u);
}

TEST(Indexer, UsageIsPrunedToTheMergedItems) {
  Rig rig;
  {
    rig.usage.lock()->change([](tovima::model::Usage& usage) {
      // The scan brings in new0_0 but not gone. Query ab loses its one item and goes altogether,
      // while ne keeps new0_0.
      usage.items["new0_0"] = {3, 100};
      usage.items["gone"] = {5, 200};
      usage.queries["ab"] = {{"gone", 2}};
      usage.queries["ne"] = {{"new0_0", 1}, {"gone", 1}};
    });
  }
  Sources kept;
  tovima::index::serve_index_request(IndexRequest::full_scan(), rig.shared, kept, rig.effects());
  const tovima::model::Usage usage = rig.usage.lock()->stats();
  EXPECT_EQ(usage.items.size(), 1u);
  EXPECT_TRUE(usage.items.contains("new0_0"));
  EXPECT_FALSE(usage.queries.contains("ab"));
  EXPECT_EQ(usage.queries.at("ne"), (tovima::model::QueryCounts{{"new0_0", 1}}));
  // The usage is written after pruning: one item, not two.
  EXPECT_EQ(rig.log[1], "write_usage 1");
}

TEST(Indexer, TheNextSearchRanksTheNewCatalogueWithTheUsage) {
  Rig rig;
  rig.catalog.replace(tovima::search::prepare_search_items(sources_of(2, 0, 0, 0, 0, "new")[0]));
  constexpr std::uint64_t now = 1'700'000'000;
  // Launched after "name": boosted wherever the item sits. Items that only the scan
  // brings in have no place in the first catalogue.
  rig.usage.lock()->change([](tovima::model::Usage& usage) {
    usage.queries["name"] = {{"new2_1", 1}, {"new0_1", 1}};
  });
  const auto ranked = [&rig] {
    const auto catalog = rig.catalog.read();
    std::vector<std::string> ids;
    for (const auto& hit : tovima::search::search_catalog(*catalog, "name", 3, *rig.usage.lock(), now)) {
      ids.push_back(catalog->entries[hit.index].id);
    }
    return ids;
  };
  // new2_1 has usage but is not in this catalogue, so it cannot appear yet.
  EXPECT_EQ(ranked(), (std::vector<std::string>{"new0_1", "new0_0"}));

  Sources kept;
  tovima::index::serve_index_request(IndexRequest::full_scan(), rig.shared, kept, rig.effects());
  // Both boosted items now lead, and the limit of 3 leaves room for one of the others.
  EXPECT_EQ(ranked(), (std::vector<std::string>{"new0_1", "new2_1", "new0_0"}));
}

TEST(IndexerLoop, ServesRequestsInArrivalOrderAndEndsWhenSendersAreGone) {
  Rig rig;
  auto [sender, receiver] = tovima::base::make_channel<IndexRequest>();
  sender.send(IndexRequest::remerge());
  sender.send(IndexRequest::start_menu_scan());
  sender.send(IndexRequest::full_scan());
  // All three requests are queued before the loop starts; dropping the sender lets it drain them
  // and return.
  sender = {};
  const IndexerEffects effects = rig.effects();
  std::thread indexer([&, receiver = std::move(receiver)]() mutable {
    // The lists passed in carry over from request to request: the remerge saves them as they are,
    // the Start menu scan changes the first, the full scan replaces all five.
    tovima::index::indexer_loop(std::move(receiver), rig.shared, sources_of(1, 1, 1, 1, 1, "old"), effects);
  });
  indexer.join();  // returns only because the channel closed
  std::vector<std::string> scans;
  for (const auto& line : rig.log) {
    // Scan lines have no " catalog", so find gives npos and they are kept whole; save lines are
    // cut to their counts.
    if (line.starts_with("scan") || line.starts_with("save_index")) scans.push_back(line.substr(0, line.find(" catalog")));
  }
  EXPECT_EQ(scans, (std::vector<std::string>{"save_index 1,1,1,1,1", "scan_start_menu", "save_index 4,1,1,1,1",
                                             "scan_all auto", "save_index 3,2,2,1,1"}));
}

}  // namespace
