/*
 * Encodes bytes three at a time as four characters, then pads the last one or two bytes to a full
 * group of four.
 */
#include "base/base64.h"

#include <cstdint>

namespace tovima::base {

std::string base64_encode(std::string_view bytes) {
  static constexpr char k_alphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Going through uint8_t keeps a byte above 127 from becoming negative where char is signed.
    const std::uint32_t group = (std::uint32_t{static_cast<std::uint8_t>(bytes[i])} << 16) |
                                (std::uint32_t{static_cast<std::uint8_t>(bytes[i + 1])} << 8) |
                                std::uint32_t{static_cast<std::uint8_t>(bytes[i + 2])};
    out.push_back(k_alphabet[(group >> 18) & 63]);
    out.push_back(k_alphabet[(group >> 12) & 63]);
    out.push_back(k_alphabet[(group >> 6) & 63]);
    out.push_back(k_alphabet[group & 63]);
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // The missing low bits stay zero: "M" (0x4D) gives indexes 19 and 16, hence "TQ==".
    std::uint32_t group = std::uint32_t{static_cast<std::uint8_t>(bytes[i])} << 16;
    if (rest == 2) group |= std::uint32_t{static_cast<std::uint8_t>(bytes[i + 1])} << 8;
    out.push_back(k_alphabet[(group >> 18) & 63]);
    out.push_back(k_alphabet[(group >> 12) & 63]);
    out.push_back(rest == 2 ? k_alphabet[(group >> 6) & 63] : '=');
    out.push_back('=');
  }
  return out;
}

}  // namespace tovima::base
