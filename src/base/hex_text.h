// Numbers as the trace lines write them: lower-case hexadecimal with the prefix 0x and no
// padding ("0x0" for zero, "0xf100"). Portable.
#pragma once

#include <cstdint>
#include <string>

namespace tovima::base {

std::string hex_text(std::uint64_t value);

}  // namespace tovima::base
