#include "index/icon_service.h"

#include <system_error>

#include "base/data_dir.h"
#include "model/entry.h"

namespace tovima::index {

IconUrl icon_for(const IconService& service, std::string_view id, std::string_view source) {
  if (IconUrl url = service.cache->get(id)) return url;
  const std::string key(id);
  if (service.failed->lock()->contains(key)) return nullptr;
  const bool newly_queued = service.queued->lock()->insert(key).second;
  if (newly_queued) service.requests.send(IconRequest{key, std::string(source)});
  // Normally still missing; a worker may have finished in between.
  return service.cache->get(id);
}

void clear_icon_memory(const IconService& service) {
  service.cache->clear();
  service.failed->lock()->clear();
}

std::filesystem::path icon_cache_dir() {
  std::filesystem::path dir = base::data_dir() / "icons";
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  return dir;
}

std::optional<std::filesystem::path> icon_file(const std::filesystem::path& dir, std::string_view id) {
  // The loader drops entries without an identifier; this is the second line, where a text
  // turns into a path.
  if (!model::is_item_id(id)) return std::nullopt;
  std::string name(id);
  name += ".png";
  return dir / name;  // 16 hexadecimal digits: always a plain file name
}

void delete_cached_icons() { delete_cached_icons_in(base::data_dir() / "icons"); }

void delete_cached_icons_in(const std::filesystem::path& dir) {
  std::error_code error;
  std::filesystem::directory_iterator entries(dir, error);
  if (error) return;
  for (const std::filesystem::directory_iterator end; entries != end; entries.increment(error)) {
    if (error) return;
    std::error_code ignored;
    if (entries->is_directory(ignored)) continue;  // folders inside stay
    std::filesystem::remove(entries->path(), ignored);
  }
}

}  // namespace tovima::index
