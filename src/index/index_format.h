// Constants of "index.bin": a version integer, the save time, then the five source lists.
// Every integer uses one variable-length form: values up to 250 in one byte, larger ones
// behind a marker byte that says how many little-endian bytes follow. No magic number,
// padding or checksum.
#pragma once

#include <cstdint>

namespace tovima::index::format {

inline constexpr std::uint32_t version = 3;
inline constexpr const char* file_name = "index.bin";

inline constexpr std::uint8_t max_single_byte = 250;
inline constexpr std::uint8_t marker_u16 = 251;  // then 2 bytes
inline constexpr std::uint8_t marker_u32 = 252;  // then 4 bytes
inline constexpr std::uint8_t marker_u64 = 253;  // then 8 bytes; never in 32-bit fields
// 254 and 255 are rejected in every field.

inline constexpr std::uint8_t launch_tag_file = 0;
inline constexpr std::uint8_t launch_tag_shell = 1;

// A list never reserves room for more than about a megabyte of entries up front, whatever
// count it declares; beyond that it grows only as entries actually decode.
inline constexpr std::uint64_t max_reserved_bytes = 1 << 20;

}  // namespace tovima::index::format
