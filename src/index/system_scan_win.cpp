/*
 * Connects the indexer's two scans to the Windows scanners.
 */
#include "index/system_scan.h"

#include "index/full_scan.h"
#include "index/start_menu.h"
#include "sys/com.h"

namespace tovima::index {

model::Sources scan_system_sources(base::Language language) { return scan_all_sources(language); }

std::vector<model::Entry> scan_start_menu_in_apartment() {
  // Named, so the apartment stays open until the scan has returned.
  const sys::ComApartment apartment;
  return scan_start_menu();
}

}  // namespace tovima::index
