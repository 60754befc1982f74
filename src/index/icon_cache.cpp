/*
 * Pairs a hash map with a queue of its keys, both changed under one write lock so that each cached
 * key is queued exactly once.
 */
#include "index/icon_cache.h"

#include <utility>

namespace tovima::index {

IconUrl IconCache::get(std::string_view id) const {
  auto contents = contents_.read();
  const auto found = contents->urls.find(std::string(id));
  return found == contents->urls.end() ? nullptr : found->second;
}

void IconCache::insert(const std::string& id, IconUrl url) {
  auto contents = contents_.write();
  // `second` is false for a key already present; queueing it again would leave a duplicate that
  // evicts the entry early.
  const bool inserted = contents->urls.insert_or_assign(id, std::move(url)).second;
  if (!inserted) return;  // replaced in place: the order stays
  contents->order.push_back(id);
  // A 513th identifier makes the size 513, so the front key goes and 512 remain.
  while (contents->urls.size() > capacity && !contents->order.empty()) {
    contents->urls.erase(contents->order.front());
    contents->order.pop_front();
  }
}

void IconCache::clear() {
  auto contents = contents_.write();
  contents->urls.clear();
  contents->order.clear();
}

std::size_t IconCache::size() const { return contents_.read()->urls.size(); }

}  // namespace tovima::index
