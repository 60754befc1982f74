// Decoding of Brotli streams (RFC 7932) whose decoded size is known in advance, as the
// embedded front end's files are. Portable; thread-safe (each call owns its decoder).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "base/result.h"

namespace tovima::base {

enum class BrotliError {
  Corrupt,              // the decoder rejected the stream
  Truncated,            // the stream ended before its last meta-block
  LongerThanDeclared,   // it decodes to more bytes than declared
  ShorterThanDeclared,  // it ends having produced fewer bytes than declared
  TrailingBytes,        // bytes follow the end of the stream
};

// The decoded bytes of one complete stream that decodes to exactly `declared_size` bytes,
// or why it does not. Never reads past `stream` nor writes more than `declared_size` bytes,
// whatever the stream says.
Result<std::string, BrotliError> brotli_decode(std::span<const std::uint8_t> stream, std::size_t declared_size);

}  // namespace tovima::base
