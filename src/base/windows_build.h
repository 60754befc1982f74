// The Windows build number ("CurrentBuild"), which the built-in tables, the launcher's
// backdrop and the pages' configuration compare against fixed builds.
#pragma once

#include <cstdint>
#include <string_view>

namespace tovima::base {

// Read afresh at every call; 0 when it cannot be read or is malformed, so that every
// comparison behaves as on a very old build. Safe from any thread.
std::uint32_t windows_build();

// A build number as the registry stores it: an optional single "+" and then one or more
// ASCII digits, at most 4294967295. Anything else (blanks, signs, dots, overflow) gives 0.
std::uint32_t parse_build_number(std::string_view text);

}  // namespace tovima::base
