// Character-at-a-time UTF-8 reading and writing for the folding and case-mapping loops,
// which walk long catalogues and must not build a temporary UTF-32 copy of every text.
//
// Invalid input follows the usual "maximal subpart" practice: each ill-formed sequence
// (a stray continuation byte, a truncated sequence, an overlong form, a surrogate or a
// value above U+10FFFF) reads as one U+FFFD, so positions stay in step with what a
// browser or Windows shows for the same bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tovima::search {

inline constexpr char32_t replacement_char = 0xFFFD;

// Reads the character at text[at] and moves `at` past it. Requires at < text.size().
inline char32_t next_char(std::string_view text, std::size_t& at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  std::size_t extra = 0;
  char32_t value = 0;
  unsigned char low = 0x80;  // allowed range of the first continuation byte
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    ++at;
    return replacement_char;
  }
  ++at;
  for (std::size_t k = 0; k < extra; ++k) {
    if (at >= text.size()) return replacement_char;
    const unsigned char next = byte(at);
    if (next < low || next > high) return replacement_char;
    low = 0x80;
    high = 0xBF;
    value = (value << 6) | (next & 0x3F);
    ++at;
  }
  return value;
}

inline void put_char(std::string& out, char32_t c) {
  if (c >= 0xD800 && (c <= 0xDFFF || c > 0x10FFFF)) c = replacement_char;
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

}  // namespace tovima::search
