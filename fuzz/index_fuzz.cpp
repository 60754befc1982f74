// Arbitrary bytes as "index.bin": the decoder must never crash, hang or allocate without
// bound, whatever it accepts must encode back to a file that decodes to the same lists, and
// no entry it gives out may carry an identifier that is not one (they name icon files).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "index/index_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tovima::index;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const auto decoded = decode_index(bytes);
  if (decoded) {
    const IndexFile& file = decoded.value();
    for (const auto& list : file.sources) {
      for (const auto& entry : list) {
        if (!tovima::model::is_item_id(entry.id)) std::abort();
      }
    }
    const auto again = decode_index(encode_index(file.sources, file.saved_at));
    if (!again || again.value().sources != file.sources || again.value().saved_at != file.saved_at) std::abort();
  }
  return 0;
}
