// A prepared catalogue of plain entries, for the search tests: one entry per identifier,
// in the given order, named after it.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "search/catalog.h"

namespace tovima::test_support {

// Each entry is identified by its element of `ids` and named `name_prefix` followed by it.
inline search::Catalog catalog_of(const std::vector<std::string>& ids,
                                  std::string_view name_prefix = {}) {
  std::vector<model::Entry> entries;
  for (const std::string& id : ids) {
    model::Entry entry;
    entry.id = id;
    entry.name = std::string(name_prefix) + id;
    entries.push_back(std::move(entry));
  }
  return search::prepare_search_items(std::move(entries));
}

}  // namespace tovima::test_support
