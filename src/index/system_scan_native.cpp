// The native build runs on a development machine without a Start Menu, Store apps or
// App Paths: its scans find nothing. Tests give the indexer their own scanners.
#include "index/system_scan.h"

namespace tovima::index {

model::Sources scan_system_sources(base::Language) { return {}; }

std::vector<model::Entry> scan_start_menu_in_apartment() { return {}; }

}  // namespace tovima::index
