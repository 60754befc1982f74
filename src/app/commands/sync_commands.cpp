/*
 * Answers the pages' synchronous commands from the shared state: search, index statistics, drag
 * guard, settings and the two clearing commands. Most of them copy or change one guarded value and
 * return. The search is the long path: it settles the limit, records the query, ranks under two
 * locks, then builds the reply from the catalogue it still holds.
 */
#include "app/commands/sync_commands.h"

#include <algorithm>
#include <type_traits>
#include <variant>

#include "base/clock.h"
#include "base/messages.h"
#include "base/page_events.h"
#include "index/events.h"
#include "index/icon_service.h"
#include "index/usage_file.h"
#include "search/ranking.h"

namespace tovima::app {
namespace {

// The path of a file item, the target of a shell item: what its icon is made from.
const std::string& icon_source(const model::Entry& entry) {
  return std::visit(
      [](const auto& launch) -> const std::string& {
        if constexpr (std::is_same_v<std::decay_t<decltype(launch)>, model::FileLaunch>) {
          return launch.path;
        } else {
          return launch.target;
        }
      },
      entry.launch);
}

}  // namespace

// Clamps in 64 bits before narrowing, so a huge value cannot wrap where size_t is smaller: 0 gives
// 1, 8 stays 8 and 500 gives 32.
std::size_t effective_limit(std::uint64_t limit) {
  return static_cast<std::size_t>(std::clamp<std::uint64_t>(limit, 1, max_search_limit));
}

SearchResponse search_command(AppState& state, const std::string& query, std::optional<std::uint64_t> limit) {
  // A limit sent by the page wins, even 0; max_results counts only when none was sent. The
  // settings lock lasts for this statement alone.
  const std::size_t count = effective_limit(limit ? *limit : state.settings.read()->max_results);
  *state.last_query.lock() = query;

  SearchResponse response;
  // Held until the reply is complete: a hit carries only an index into these entries, which would
  // point at another item if a new catalogue were swapped in halfway.
  const auto catalog = state.catalog.read();
  std::vector<search::SearchHit> hits;
  {
    // Only the ranking needs the usage records, so this mutex is let go before the icons and items
    // are put together.
    const auto usage = state.usage.lock();
    hits = search::search_catalog(*catalog, query, count, *usage);
  }
  const index::IconService* icons = state.icon_service.get();
  response.items.reserve(hits.size());
  for (search::SearchHit& hit : hits) {
    const model::Entry& entry = catalog->entries[hit.index];
    SearchItem item{entry.id, entry.name, entry.subtitle, entry.kind, nullptr, std::move(hit.matches)};
    // Without an icon service the item is still listed, with a null icon.
    if (icons) item.icon = index::icon_for(*icons, entry.id, icon_source(entry));
    response.items.push_back(std::move(item));
  }
  response.indexing = state.indexing.load();
  // The size of the whole catalogue, not the number of matches.
  response.total = catalog->size();
  return response;
}

nlohmann::ordered_json index_stats_command(const AppState& state) {
  return index::index_stats_value(state.last_stats.copy());
}

// Stores a deadline instead of a flag, so a drag whose end is never reported stops guarding after
// 30 seconds.
void begin_drag_command(AppState& state) { state.drag_guard.store(base::now_ms() + drag_guard_ms); }

void end_drag_command(AppState& state) { state.drag_guard.store(0); }

UiConfig ui_config_command(const AppState& state, const std::function<UiSystemValues()>& read_system) {
  // The settings stay read-locked across the registry reads, so the reply is one record's.
  const auto settings = state.settings.read();
  return ui_config_for(*settings, base::ui_language(settings->language), read_system());
}

nlohmann::ordered_json get_settings_command(const AppState& state) {
  return base::settings_value(state.settings.copy());
}

void clear_usage_command(desktop::App& app, AppState& state) {
  {
    const auto usage = state.usage.lock();
    // Empties both maps and writes "usage.json"; a failure is ignored.
    usage->change([](model::Usage& stats) { index::clear_usage(stats); });
  }
  const index::IndexStats stats = state.last_stats.copy();
  // The pages refresh as after an index run; a failed event is ignored.
  app.emit(base::reindexed_event, index::index_stats_value(stats));
}

void clear_icon_cache_command(const AppState& state) {
  clear_icons(state);
  request_index(state, index::IndexRequest::remerge());
}

}  // namespace tovima::app
