// The embedded front end: every file of the built pages, keyed by its path, as one Brotli
// stream, and the hashes of the scripts that the pages' policy admits. The program's table
// is generated at build time (tools/gen_asset_table.mjs); tests build small ones by hand.
// Plain views into static data: read-only, may be read from any thread, and the data must
// outlive the table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tovima::desktop {

struct EmbeddedAsset {
  std::string_view path;                      // with its leading "/", e.g. "/index.html"
  std::span<const std::uint8_t> brotli_stream;
  std::size_t size = 0;                       // the decoded size in bytes
};

struct PageScriptHashes {
  std::string_view page;                      // e.g. "/index.html"
  std::span<const std::string_view> hashes;   // "'sha256-...'" source expressions
};

struct AssetTable {
  std::span<const EmbeddedAsset> assets;
  // Admitted on every page: the shared module, the search page script, the settings page
  // script, in this order.
  std::span<const std::string_view> global_script_hashes;
  std::span<const PageScriptHashes> page_script_hashes;
};

// The entry whose path is exactly `path` (no case folding, no decoding, no query), or null.
const EmbeddedAsset* find_asset(const AssetTable& table, std::string_view path);

// The script hashes that a page at `path` admits: the global ones followed by its own.
std::vector<std::string_view> script_hashes_for(const AssetTable& table, std::string_view path);

}  // namespace tovima::desktop
