// Conversions into a narrower integer that hold at the target's limits instead of wrapping:
// scores, usage terms and pixel coordinates are all 32-bit values computed in wider
// arithmetic, and an out-of-range result must land on the nearest limit.
#pragma once

#include <concepts>
#include <limits>
#include <type_traits>
#include <utility>

namespace tovima::base {

// `value` as an `Int`, or the nearer of `Int`'s limits when it lies beyond them. A
// floating-point value is truncated toward zero, and NaN gives 0.
//
//   saturate_cast<std::int32_t>(std::int64_t{1} << 40)  == 2'147'483'647
//   saturate_cast<std::int32_t>(-12.9)                  == -12
//   saturate_cast<std::uint32_t>(-1.0)                  == 0
template <std::integral Int, typename From>
  requires std::integral<From> || std::floating_point<From>
constexpr Int saturate_cast(From value) {
  constexpr Int lowest = std::numeric_limits<Int>::min();
  constexpr Int highest = std::numeric_limits<Int>::max();
  if constexpr (std::floating_point<From>) {
    if (value != value) return 0;  // NaN
    // An integer type's limits are a power of two and one less than one; in floating point
    // the upper may round up to the power of two, which `>=` still turns away, so the
    // conversion below never overflows.
    if (value <= static_cast<From>(lowest)) return lowest;
    if (value >= static_cast<From>(highest)) return highest;
    return static_cast<Int>(value);
  } else {
    if (std::cmp_less(value, lowest)) return lowest;
    if (std::cmp_greater(value, highest)) return highest;
    return static_cast<Int>(value);
  }
}

}  // namespace tovima::base
