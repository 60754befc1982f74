/*
 * Finds embedded files and script hashes by scanning the table's lists in order, comparing paths
 * byte for byte.
 */
#include "desktop/assets/asset_table.h"

namespace tovima::desktop {

const EmbeddedAsset* find_asset(const AssetTable& table, std::string_view path) {
  for (const EmbeddedAsset& asset : table.assets) {
    // Points into the data behind the table, so it may outlive the AssetTable object but not that
    // data.
    if (asset.path == path) return &asset;
  }
  return nullptr;
}

std::vector<std::string_view> script_hashes_for(const AssetTable& table, std::string_view path) {
  std::vector<std::string_view> hashes(table.global_script_hashes.begin(),
                                       table.global_script_hashes.end());
  for (const PageScriptHashes& page : table.page_script_hashes) {
    // The scan goes on after a match: several entries for one page all contribute, and repeated
    // hashes are kept.
    if (page.page == path) hashes.insert(hashes.end(), page.hashes.begin(), page.hashes.end());
  }
  return hashes;
}

}  // namespace tovima::desktop
