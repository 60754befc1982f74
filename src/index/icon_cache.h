// The in-memory icon cache: item identifier -> the icon's data URL, at most 512 entries.
//
// Eviction is by age of first insertion, not by use: look-ups never change the order, and
// re-inserting a cached identifier replaces its URL but keeps its place. Shared by the
// search (look-ups on the main thread) and the four icon workers (insertions); every
// member takes the cache's own reader-writer lock, which is innermost in the program's
// lock order and never held together with another icon lock.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/guarded.h"

namespace tovima::index {

using IconUrl = std::shared_ptr<const std::string>;  // a data URL, shared and immutable

class IconCache {
 public:
  static constexpr std::size_t capacity = 512;

  // The cached URL, or nullptr; under the read lock.
  IconUrl get(std::string_view id) const;
  // Inserts or replaces under the write lock, then evicts the oldest beyond `capacity`.
  void insert(const std::string& id, IconUrl url);
  void clear();
  std::size_t size() const;

 private:
  struct Contents {
    std::unordered_map<std::string, IconUrl> urls;
    std::deque<std::string> order;  // first-insertion order of the keys of `urls`
  };
  base::RwGuarded<Contents> contents_;
};

}  // namespace tovima::index
