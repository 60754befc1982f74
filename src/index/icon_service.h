// The icon service: search results get their item's icon as a PNG data URL without ever
// waiting for one. A cached icon is answered at once; a missing one is queued once for the
// four icon workers (icon_worker.h) and answered as nothing; an icon that cannot be made is
// remembered as failed and not asked for again until clear_icons.
//
// Per identifier: absent -> queued (icon_for) -> cached (worker success) or failed (worker
// failure). Cached identifiers leave by eviction or clearing, failed ones only by clearing.
//
// Locks: the cache's reader-writer lock and the two set mutexes are innermost (the search
// calls icon_for under the catalogue read lock) and never held two at a time.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "base/channel.h"
#include "base/guarded.h"
#include "index/icon_cache.h"

namespace tovima::index {

struct IconRequest {
  std::string id;
  std::string source;  // the path of a File launch or the target of a Shell launch
};

using IdSet = base::MutexGuarded<std::unordered_set<std::string>>;

// What AppState's `icon_service` slot holds; the workers share the same cache and sets.
struct IconService {
  base::Sender<IconRequest> requests;
  std::shared_ptr<IconCache> cache = std::make_shared<IconCache>();
  std::shared_ptr<IdSet> queued = std::make_shared<IdSet>();  // requests outstanding
  std::shared_ptr<IdSet> failed = std::make_shared<IdSet>();  // icons that cannot be made
};

// The search's look-up for one result: the cached URL, or nullptr after queueing a request
// (once per identifier; failed identifiers are not queued). A failed send is ignored and
// the identifier then stays queued.
IconUrl icon_for(const IconService& service, std::string_view id, std::string_view source);

// Empties the memory cache, then the failed set; the queued set stays as it is, so
// requests in flight land in the emptied cache.
void clear_icon_memory(const IconService& service);

// The "icons" folder of the data folder, created when missing (a failure is ignored).
std::filesystem::path icon_cache_dir();
// "{id}.png" in `dir`; nothing when `id` is not an item identifier (model::is_item_id), so
// that no other text can name a file in or beyond the folder.
std::optional<std::filesystem::path> icon_file(const std::filesystem::path& dir, std::string_view id);

// Removes every file directly in the "icons" folder; folders and entries that cannot be
// removed or read stay, and every failure is ignored.
void delete_cached_icons();
void delete_cached_icons_in(const std::filesystem::path& dir);

}  // namespace tovima::index
