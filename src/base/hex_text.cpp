/*
 * Peels off hex digits lowest first, then reverses them: 0xf100 collects "001f" and becomes
 * "0xf100".
 */
#include "base/hex_text.h"

namespace tovima::base {

std::string hex_text(std::uint64_t value) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string reversed;
  // The body runs before the test so that zero still yields one digit.
  do {
    reversed += digits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  return "0x" + std::string(reversed.rbegin(), reversed.rend());
}

}  // namespace tovima::base
