// The full scan: all five sources, one after the other, as the indexer and the probe
// need them.
#pragma once

#include "base/language.h"
#include "model/entry.h"

namespace tovima::index {

// Scans the Start Menu, the Store apps, App Paths and the two built-in tables, in
// SourceKind order, and returns their raw lists (duplicates stay; merging is separate).
// language is the setting at the moment the scan starts.
//
// Blocking, on the calling thread, which it puts into a COM apartment for the whole scan
// (Windows only). No scanner reports an error: whatever fails is left out.
model::Sources scan_all_sources(base::Language language);

}  // namespace tovima::index
