// The asset look-up over an entry whose stream and declared size come from the fuzzer: the
// first two bytes are the declared size (little-endian), the rest the Brotli stream. Whatever
// they hold, the look-up must not crash, and a served body has exactly the declared size.
#include <cstddef>
#include <cstdint>

#include "desktop/assets/asset_lookup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t declared = data[0] | (std::size_t{data[1]} << 8);
  const tovima::desktop::EmbeddedAsset asset{"/index.html", {data + 2, size - 2}, declared};
  const tovima::desktop::AssetTable table{{&asset, 1}, {}, {}};
  const auto response = tovima::desktop::look_up_asset(table, {}, "/index.html");
  if (response.status == tovima::desktop::AssetStatus::Found && response.body.size() != declared) {
    __builtin_trap();
  }
  return 0;
}
