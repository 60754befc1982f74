// Arbitrary bytes as "usage.json": decoding must never crash, hang or allocate without
// bound, and whatever it accepts must write back to a text that decodes to the same
// statistics.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "index/usage_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tovima::index;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<tovima::model::Usage> usage = usage_from_text(bytes);
  if (usage) {
    const std::optional<tovima::model::Usage> again = usage_from_text(usage_json(*usage));
    if (!again || !(*again == *usage)) std::abort();
  }
  return 0;
}
