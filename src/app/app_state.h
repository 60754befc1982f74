// AppState: the one shared state of the launcher process, created by `run` at start-up and
// shared (reference counted) by the framework's handlers, the setup hook and the
// background threads until the process ends.
//
// Guards, one per field:
//   last_stats, settings, catalog  reader-writer locks (RwGuarded)
//   last_query, usage              mutexes (MutexGuarded); the usage statistics are kept
//                                  with their resolution for the current catalogue and
//                                  change only through LearnedUsage::change
//   icon_service, index_requests   set-once slots, filled by the setup hook, never emptied
//   show_guard, drag_guard         atomics: deadlines in now_ms units, 0 = inactive
//   indexing                       atomic flag, written only by the indexer
//
// Lock order: the search holds the catalogue read lock while it takes the usage mutex (and
// then the icon service's own locks, which are innermost). Everyone else holds one of
// these locks at a time, briefly; the indexer releases the usage mutex before it takes the
// catalogue write lock. Writers of "usage.json" hold the usage mutex during the write.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "base/guarded.h"
#include "base/set_once.h"
#include "base/settings.h"
#include "index/icon_service.h"
#include "index/index_request.h"
#include "model/usage.h"
#include "search/catalog.h"
#include "search/learned_usage.h"

namespace tovima::app {

struct AppState {
  AppState(base::Settings loaded_settings, search::Catalog first_catalog, model::Usage loaded_usage)
      : settings(std::move(loaded_settings)),
        catalog(std::move(first_catalog)),
        usage(std::move(loaded_usage)) {}
  AppState(const AppState&) = delete;
  AppState& operator=(const AppState&) = delete;

  base::RwGuarded<index::IndexStats> last_stats;  // all counts 0 until the first index run
  base::RwGuarded<base::Settings> settings;
  base::MutexGuarded<std::string> last_query;  // the raw text of the latest search
  base::SetOnce<index::IconService> icon_service;
  base::RwGuarded<search::Catalog> catalog;
  base::MutexGuarded<search::LearnedUsage> usage;
  base::SetOnce<index::IndexRequestSender> index_requests;
  std::atomic<std::uint64_t> show_guard{0};
  std::atomic<std::uint64_t> drag_guard{0};
  std::atomic<bool> indexing{false};
};

using SharedAppState = std::shared_ptr<AppState>;

// Sends the request to the indexer when `index_requests` is filled; otherwise, or when the
// indexer is gone, the request is dropped (its reply channel closes). Never blocks.
void request_index(const AppState& state, index::IndexRequest request);

// Deletes the cached icon files and, once the icon service exists, empties its memory
// cache and failed set. The body of "clear_icon_cache" and the first step of
// ClearIconsAndScan.
void clear_icons(const AppState& state);

}  // namespace tovima::app
