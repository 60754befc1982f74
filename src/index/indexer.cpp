#include "index/indexer.h"

#include <chrono>
#include <string>
#include <unordered_set>
#include <utility>

#include "base/boundary.h"
#include "index/index_file.h"
#include "index/merge.h"
#include "index/system_scan.h"
#include "index/usage_file.h"

namespace tovima::index {

namespace {

IndexStats counts_of(const model::Sources& kept, std::uint64_t total, std::uint64_t elapsed_ms) {
  using model::SourceKind;
  return IndexStats{
      total,
      model::list_of(kept, SourceKind::StartMenu).size(),
      model::list_of(kept, SourceKind::Store).size(),
      model::list_of(kept, SourceKind::AppPaths).size(),
      model::list_of(kept, SourceKind::System).size(),
      model::list_of(kept, SourceKind::SettingsPages).size(),
      elapsed_ms,
  };
}

void scan_for(IndexRequestKind kind, base::Language language, model::Sources& kept,
              const IndexerEffects& effects) {
  switch (kind) {
    case IndexRequestKind::ClearIconsAndScan:
      if (effects.clear_icons) effects.clear_icons();
      [[fallthrough]];
    case IndexRequestKind::FullScan:
      kept = effects.scan_all_sources(language);
      return;
    case IndexRequestKind::StartMenuScan:
      model::list_of(kept, model::SourceKind::StartMenu) = effects.scan_start_menu();
      return;
    case IndexRequestKind::Remerge:
      return;  // the kept lists stay as they are
  }
}

}  // namespace

IndexerEffects system_indexer_effects() {
  IndexerEffects effects;
  effects.scan_all_sources = scan_system_sources;
  effects.scan_start_menu = scan_start_menu_in_apartment;
  effects.write_usage = [](const model::Usage& usage) { write_usage(usage); };
  effects.save_index = [](const model::Sources& kept) { save_index(kept); };
  return effects;
}

void serve_index_request(IndexRequest request, const IndexerShared& shared, model::Sources& kept,
                         const IndexerEffects& effects) {
  shared.indexing.store(true);
  const auto started = std::chrono::steady_clock::now();

  const base::Language language = shared.settings.read()->language;
  scan_for(request.kind, language, kept, effects);
  // Read after the scan, so a switch changed during the scan takes effect in this run.
  const base::SourceToggles toggles = shared.settings.read()->sources;
  std::vector<model::Entry> merged = merge_sources(kept, toggles);

  const auto elapsed = std::chrono::steady_clock::now() - started;
  const auto elapsed_ms = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());

  std::unordered_set<std::string> known_ids;
  known_ids.reserve(merged.size());
  for (const model::Entry& entry : merged) known_ids.insert(entry.id);
  {
    auto usage = shared.usage.lock();
    usage->change([&](model::Usage& stats) { prune_usage(stats, known_ids); });
    effects.write_usage(usage->stats());  // always, also when nothing was removed
  }  // released before the catalogue write lock: the search takes them the other way round

  const std::uint64_t total = merged.size();
  search::Catalog catalog = search::prepare_search_items(std::move(merged));
  // The old catalogue is freed after the write lock is released, so that a search waits
  // for the swap only.
  search::Catalog retired = std::exchange(*shared.catalog.write(), std::move(catalog));
  {
    // Resolve the statistics for the new catalogue now rather than in the next keystroke's
    // search. Catalogue first, then the usage mutex, as the search takes them.
    const auto current = shared.catalog.read();
    shared.usage.lock()->resolve_for(*current);
  }
  retired = {};

  effects.save_index(kept);  // the kept lists, never the merged catalogue

  const IndexStats stats = counts_of(kept, total, elapsed_ms);
  shared.last_stats.replace(stats);
  shared.indexing.store(false);

  if (request.reply) {
    request.reply->send(stats);  // the waiter may have given up: ignored
    request.reply.reset();
  }
  if (effects.emit) effects.emit(base::reindexed_event, index_stats_value(stats));
}

void indexer_loop(IndexRequestReceiver requests, const IndexerShared& shared, model::Sources kept,
                  const IndexerEffects& effects) {
  while (std::optional<IndexRequest> request = requests.recv()) {
    const bool served = base::guard_boundary("an index run", false, [&] {
      serve_index_request(std::move(*request), shared, kept, effects);
      return true;
    });
    // Out of memory in the middle of a run: this request is dropped (its waiter sees no
    // reply) and the loop keeps serving, rather than leave the launcher without an indexer
    // for good.
    if (!served) shared.indexing.store(false);
  }
}

}  // namespace tovima::index
