// Synthetic catalogues and usage statistics shaped like real ones, for the benchmarks and
// for timing rank_cli by hand: Start Menu programs with vendor prefixes, versions and
// helper shortcuts, Windows tools, Settings pages in Portuguese with English aliases, and
// names in Cyrillic, Greek and Japanese. Deterministic for a given size.
#pragma once

#include <cstddef>
#include <vector>

#include "model/entry.h"
#include "model/usage.h"

namespace tovima::bench {

std::vector<model::Entry> sample_catalog(std::size_t count);

// Usage as after months of use: launch counts on a third of the items and several hundred
// stored queries (prefixes of item names), as the launch command records them.
model::Usage sample_usage(const std::vector<model::Entry>& entries);

}  // namespace tovima::bench
