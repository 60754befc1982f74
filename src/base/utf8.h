// UTF-8 validation, decoding and encoding. Texts are UTF-8 std::string everywhere inside
// the program; these are the only places that look at the byte form.
#pragma once

#include <string>
#include <string_view>

namespace tovima::base {

inline constexpr char32_t replacement_char = U'\uFFFD';

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing
// above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// The text's Unicode scalar values; each ill-formed sequence becomes U+FFFD.
std::u32string utf8_to_chars(std::string_view bytes);

// Appends the UTF-8 form of one scalar value (surrogates and values above U+10FFFF
// are written as U+FFFD).
void append_utf8(std::string& out, char32_t c);

std::string chars_to_utf8(std::u32string_view chars);

// The multi-byte case of next_char: bytes[pos] is 0x80 or above.
char32_t next_multibyte_char(std::string_view bytes, std::size_t& pos);

// Decodes the scalar value that starts at bytes[pos] and advances pos past it; an
// ill-formed sequence gives U+FFFD and advances by the longest ill-formed prefix (at least 1).
// ASCII, the bulk of every text, is answered here without a call.
inline char32_t next_char(std::string_view bytes, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(bytes[pos]);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  return next_multibyte_char(bytes, pos);
}

}  // namespace tovima::base
