// Turns the five scanned lists into the catalogue's entries: one entry per program, the
// names of the merged duplicates kept as aliases so every name still finds the item.
//
// Pure functions over data in memory; safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/settings.h"
#include "model/entry.h"

namespace tovima::index {

// The lists of the enabled sources, in SourceKind order, de-duplicated. Every entry merges
// by its start target (path and arguments, or shell target, compared in lower case);
// Windows tools also merge into an earlier entry with the same file path or, failing
// that, the same folded name, and then give it their name. A kept entry otherwise keeps
// the identity, target, kind, subtitle and source of its first occurrence.
std::vector<model::Entry> merge_sources(const model::Sources& sources, const base::SourceToggles& toggles);

// How good a display name is; higher is better. Short, plain, mixed-case names win over
// names with digits, brackets, " - " suffixes or shouting.
std::int32_t name_quality(std::string_view name);

// Removes every copy of text from texts, keeping the order of the others.
void remove_all(std::vector<std::string>& texts, std::string_view text);

}  // namespace tovima::index
