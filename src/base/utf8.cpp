/*
 * Converts between UTF-8 bytes and scalar values. Decoding goes through next_char, which hands
 * anything but ASCII to next_multibyte_char; validation and utf8_to_chars both loop over it, so
 * they agree on what is ill-formed. Encoding goes through append_utf8, one value at a time.
 */
#include "base/utf8.h"

#include <cstdint>
#include <cstring>

namespace tovima::base {

char32_t next_multibyte_char(std::string_view bytes, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  const std::uint8_t lead = byte(pos);
  std::size_t length = 0;
  char32_t value = 0;
  // The bounds of the second byte exclude overlong forms, surrogates and values past U+10FFFF.
  std::uint8_t low = 0x80, high = 0xBF;
  // C0 and C1 could only start overlong forms of ASCII, so two-byte leads begin at C2. Those two,
  // stray continuation bytes and F5 to FF reach the last branch, which consumes a single byte.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    ++pos;
    return replacement_char;
  }
  std::size_t i = pos + 1;
  for (std::size_t k = 1; k < length; ++k, ++i) {
    const bool in_range = i < bytes.size() && byte(i) >= (k == 1 ? low : 0x80) &&
                          byte(i) <= (k == 1 ? high : 0xBF);
    if (!in_range) {
      // The offending byte is not consumed, since it may start a character of its own: E2 82 41
      // gives one U+FFFD and then "A".
      pos = i;
      return replacement_char;
    }
    // Each continuation byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
    value = (value << 6) | (byte(i) & 0x3F);
  }
  pos = i;
  return value;
}

bool is_valid_utf8(std::string_view bytes) {
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    // ASCII runs are skipped eight bytes at a time.
    std::uint64_t word;
    while (bytes.size() - pos >= sizeof word) {
      std::memcpy(&word, bytes.data() + pos, sizeof word);
      // A set top bit in any of the eight bytes means non-ASCII, whatever the machine's byte
      // order. The word stays unconsumed and is decoded below.
      if ((word & 0x8080808080808080u) != 0) break;
      pos += sizeof word;
    }
    if (pos == bytes.size()) break;
    const std::size_t start = pos;
    if (next_char(bytes, pos) == replacement_char) {
      // U+FFFD itself is valid when it is really there (EF BF BD).
      if (pos - start != 3 || bytes.substr(start, 3) != "\xEF\xBF\xBD") return false;
    }
  }
  return true;
}

std::u32string utf8_to_chars(std::string_view bytes) {
  std::u32string chars;
  // Each character takes at least one byte, so the byte count is an upper bound and push_back
  // never reallocates.
  chars.reserve(bytes.size());
  std::size_t pos = 0;
  while (pos < bytes.size()) chars.push_back(next_char(bytes, pos));
  return chars;
}

void append_utf8(std::string& out, char32_t c) {
  // Replaced before the length is chosen, so the branches below see only values that can be
  // encoded.
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = replacement_char;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string chars_to_utf8(std::u32string_view chars) {
  std::string out;
  out.reserve(chars.size());
  for (char32_t c : chars) append_utf8(out, c);
  return out;
}

}  // namespace tovima::base
