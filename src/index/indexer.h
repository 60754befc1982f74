// The indexer: the one thread ("tovima-indexer") that renews the catalogue. It serves index
// requests one at a time, in arrival order, each in full: scan (all sources, the Start Menu
// only, or nothing), merge the kept lists with the current source switches, prune the usage
// statistics to the merged items and save them, swap the new catalogue in, save
// "index.bin", store the counts, answer the requester and announce the run.
//
// It holds at most one shared-state lock at a time, each briefly: the settings read lock
// (twice), the usage mutex (with the file write), the catalogue write lock (the swap only),
// the last-stats write lock. Scanning, merging and preparing happen outside every lock.
#pragma once

#include <atomic>
#include <functional>
#include <vector>

#include "base/guarded.h"
#include "base/language.h"
#include "base/settings.h"
#include "index/events.h"
#include "index/index_request.h"
#include "model/entry.h"
#include "model/usage.h"
#include "search/catalog.h"
#include "search/learned_usage.h"

namespace tovima::index {

// The fields of the application state that the indexer reads and writes. The references
// must outlive the indexer (the thread's owner keeps the state alive).
struct IndexerShared {
  const base::RwGuarded<base::Settings>& settings;  // read: language, source switches
  base::MutexGuarded<search::LearnedUsage>& usage;
  base::RwGuarded<search::Catalog>& catalog;
  base::RwGuarded<IndexStats>& last_stats;
  std::atomic<bool>& indexing;
};

// Everything the indexer does outside the shared state. system_indexer_effects() gives the
// real ones except the two that need the application (clearing icons, emitting events).
struct IndexerEffects {
  std::function<model::Sources(base::Language)> scan_all_sources;
  std::function<std::vector<model::Entry>()> scan_start_menu;  // opens its own COM apartment
  std::function<void()> clear_icons;
  std::function<void(const model::Usage&)> write_usage;  // called with the usage mutex held
  std::function<void(const model::Sources&)> save_index;
  EventEmitter emit;  // "tovima://reindexed" after every request
};

// The scanners, "usage.json" and "index.bin" of the real data folder; clear_icons and
// emit are left empty for the caller to fill.
IndexerEffects system_indexer_effects();

// Serves one request; `kept` are the five kept source lists, renewed by the scans.
void serve_index_request(IndexRequest request, const IndexerShared& shared, model::Sources& kept,
                         const IndexerEffects& effects);

// The thread body: serves requests until every sender is gone.
void indexer_loop(IndexRequestReceiver requests, const IndexerShared& shared, model::Sources kept,
                  const IndexerEffects& effects);

}  // namespace tovima::index
