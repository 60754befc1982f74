// The indexer's two scans of the real system. Windows build: the scanners of full_scan.h
// and start_menu.h. The native build has no Windows to scan and finds nothing.
#pragma once

#include <vector>

#include "base/language.h"
#include "model/entry.h"

namespace tovima::index {

// scan_all_sources (which opens its own COM apartment).
model::Sources scan_system_sources(base::Language language);

// scan_start_menu inside an apartment-threaded COM apartment opened for the call and
// closed after it (only when it was opened successfully).
std::vector<model::Entry> scan_start_menu_in_apartment();

}  // namespace tovima::index
