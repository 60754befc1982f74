// Many threads on one AppState at once, as in the running launcher: searches (catalogue
// read lock, then the usage mutex, then the icon look-ups) racing index runs that swap the
// catalogue and prune the statistics, launches counting usage and saving it, and the four
// icon workers filling the cache past its bound. Run under ThreadSanitizer by the
// "linux-tsan" preset; everywhere else it checks that nothing deadlocks or loses a reply.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "app/app_state.h"
#include "index/icon_worker.h"
#include "index/indexer.h"
#include "index/usage_file.h"
#include "search/ranking.h"
#include "support/temp_dir.h"

namespace {

using tovima::index::IndexRequest;
using tovima::index::IndexStats;
using tovima::model::Entry;
using tovima::model::Sources;

// `count` Start Menu items named "App <n> <tag>" with their own identifiers.
Sources catalogue_lists(int count, const std::string& tag) {
  Sources s;
  for (int n = 0; n < count; ++n) {
    Entry e;
    char id[17];
    std::snprintf(id, sizeof id, "%016x", n);
    e.id = id;
    e.name = "App " + std::to_string(n) + " " + tag;
    e.launch = tovima::model::FileLaunch{"C:\\apps\\app" + std::to_string(n) + ".exe", "", ""};
    s[0].push_back(std::move(e));
  }
  return s;
}

TEST(StateStress, SearchesLaunchesIndexRunsAndIconWorkersShareTheStateWithoutRaceOrDeadlock) {
  tovima::test_support::TempDir dir;
  const Sources first = catalogue_lists(300, "a");
  auto state = std::make_shared<tovima::app::AppState>(
      tovima::base::Settings{},
      tovima::search::prepare_search_items(first[0]), tovima::model::Usage{});

  // The icon service with four workers, their cache in the temporary folder.
  std::atomic<int> icon_events{0};
  tovima::index::IconMaker maker;
  maker.cache_dir = [path = dir.path()] { return path; };
  maker.extract = [](std::string_view source) { return std::optional<std::string>("png of " + std::string(source)); };
  maker.type_icon = [](std::string_view) { return std::optional<std::string>(); };
  maker.emit = [&](std::string_view, const nlohmann::json&) { ++icon_events; };
  auto icons = tovima::index::start_icon_service(std::move(maker));
  state->icon_service.set(icons.service);
  icons.service.requests = {};  // the slot's copy is now the only sender

  // The indexer, alternating between a smaller and a larger catalogue.
  std::atomic<int> scans{0};
  tovima::index::IndexerEffects effects;
  effects.scan_all_sources = [&](tovima::base::Language) {
    const int n = ++scans;
    return catalogue_lists(n % 2 == 0 ? 200 : 600, std::to_string(n));
  };
  effects.scan_start_menu = [] { return catalogue_lists(50, "menu")[0]; };
  effects.clear_icons = [&] { tovima::app::clear_icons(*state); };
  effects.write_usage = [path = dir / "usage.json"](const tovima::model::Usage& usage) {
    tovima::index::write_usage_to(path, usage);
  };
  effects.save_index = [](const Sources&) {};
  std::atomic<int> reindexed{0};
  effects.emit = [&](std::string_view, const nlohmann::json&) { ++reindexed; };
  auto [requests, receiver] = tovima::base::make_channel<IndexRequest>();
  std::thread indexer([&, receiver = std::move(receiver)]() mutable {
    const tovima::index::IndexerShared shared{state->settings, state->usage, state->catalog, state->last_stats,
                                              state->indexing};
    tovima::index::indexer_loop(std::move(receiver), shared, first, effects);
  });

  constexpr int rounds = 150;
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {  // searches, as the "search" command does them
    threads.emplace_back([&, t] {
      const char* queries[] = {"app", "ap 1", "app 5", "a", "pp 2"};
      for (int i = 0; i < rounds; ++i) {
        const std::string query = queries[(i + t) % 5];
        *state->last_query.lock() = query;
        auto catalog = state->catalog.read();
        auto usage = state->usage.lock();
        const auto hits = tovima::search::search_catalog(*catalog, query, 32, *usage, 1700000000);
        for (const auto& hit : hits) {
          const Entry& entry = catalog->entries[hit.index];
          tovima::index::icon_for(*state->icon_service.get(), entry.id,
                                  std::get<tovima::model::FileLaunch>(entry.launch).path);
        }
        (void)state->indexing.load();
      }
    });
  }
  for (int t = 0; t < 2; ++t) {  // launches, as "launch" counts them
    threads.emplace_back([&, t] {
      for (int i = 0; i < rounds; ++i) {
        const std::string query = state->last_query.copy();
        char id[17];
        std::snprintf(id, sizeof id, "%016x", (i * 7 + t) % 300);
        auto usage = state->usage.lock();
        usage->change([&](tovima::model::Usage& stats) {
          tovima::index::count_launch(stats, id, query, 1700000000 + i);
        });
        tovima::index::write_usage_to(dir / "usage.json", usage->stats());
        state->show_guard.store(static_cast<std::uint64_t>(i));
      }
    });
  }
  std::atomic<int> answered{0};
  threads.emplace_back([&] {  // index requests of every kind, some waited on
    for (int i = 0; i < 24; ++i) {
      switch (i % 4) {
        case 0: {
          auto [reply, waiter] = tovima::base::make_oneshot<IndexStats>();
          requests.send(IndexRequest::full_scan(std::move(reply)));
          if (waiter.wait()) ++answered;
          break;
        }
        case 1:
          requests.send(IndexRequest::start_menu_scan());
          break;
        case 2: {
          auto [reply, waiter] = tovima::base::make_oneshot<IndexStats>();
          requests.send(IndexRequest::clear_icons_and_scan(std::move(reply)));
          if (waiter.wait()) ++answered;
          break;
        }
        default:
          requests.send(IndexRequest::remerge());
      }
      (void)state->last_stats.copy();
    }
  });
  for (auto& thread : threads) thread.join();

  // A last full scan: afterwards every statistic belongs to an item of the catalogue.
  auto [reply, waiter] = tovima::base::make_oneshot<IndexStats>();
  requests.send(IndexRequest::full_scan(std::move(reply)));
  const auto last = waiter.wait();
  requests = {};
  indexer.join();

  EXPECT_EQ(answered.load(), 12);
  ASSERT_TRUE(last);
  EXPECT_EQ(reindexed.load(), 25);
  EXPECT_EQ(*last, state->last_stats.copy());
  EXPECT_FALSE(state->indexing.load());
  {
    auto catalog = state->catalog.read();
    EXPECT_EQ(catalog->entries.size(), catalog->prepared.size());
    EXPECT_EQ(catalog->size(), last->total);
    std::unordered_set<std::string> ids;
    for (const Entry& e : catalog->entries) ids.insert(e.id);
    for (const auto& [id, stat] : state->usage.lock()->stats().items) EXPECT_TRUE(ids.contains(id)) << id;
  }
  EXPECT_LE(state->icon_service.get()->cache->size(), tovima::index::IconCache::capacity);
  EXPECT_GT(icon_events.load(), 0);
  // The state's slot holds the last sender of the icon channel: with the state gone, the
  // workers drain the channel and end.
  state.reset();
  for (auto& worker : icons.workers) worker.join();
}

}  // namespace
