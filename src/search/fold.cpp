#include "search/fold.h"

#include <array>
#include <bit>
#include <cstdint>

#include "search/unicode.h"
#include "base/utf8.h"

namespace tovima::search {
namespace {

// Base letters of U+00E0..U+00FF, slot = code - 0xE0; only the slots whose bit is set in
// the mask are replaced. æ, ð, ÷, ø and þ keep their own character (or are dropped).
constexpr std::array<char, 32> latin1_base = {
    'a', 'a', 'a', 'a', 'a', 'a', 0,   'c',  // à á â ã ä å æ ç
    'e', 'e', 'e', 'e', 'i', 'i', 'i', 'i',  // è é ê ë ì í î ï
    0,   'n', 'o', 'o', 'o', 'o', 'o', 0,    // ð ñ ò ó ô õ ö ÷
    0,   'u', 'u', 'u', 'u', 'y', 0,   'y',  // ø ù ú û ü ý þ ÿ
};

constexpr std::uint32_t make_mask() {
  std::uint32_t mask = 0;
  for (std::size_t i = 0; i < latin1_base.size(); ++i) {
    if (latin1_base[i] != 0) mask |= std::uint32_t{1} << i;
  }
  return mask;
}
constexpr std::uint32_t latin1_mask = make_mask();
static_assert(std::popcount(latin1_mask) == 27);

bool is_ascii_alnum(char32_t c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

}  // namespace

bool is_alphanumeric(char32_t c) {
  if (c < 0x80) return is_ascii_alnum(c);
  return is_alphabetic(c) || is_numeric(c);
}

std::optional<char32_t> fold_char(char32_t c) {
  if (c < 0x80) {
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (is_ascii_alnum(c)) return c;
    return std::nullopt;
  }
  const char32_t lower = to_lower_first(c);
  if (lower >= 0xE0 && lower <= 0xFF) {
    const std::uint32_t slot = lower - 0xE0;
    if ((latin1_mask >> slot) & 1) return static_cast<char32_t>(latin1_base[slot]);
  }
  // U+0080..U+00A9 hold no letter or number, so skip the look-up for them.
  if (lower < 0x80) return is_ascii_alnum(lower) ? std::optional<char32_t>(lower) : std::nullopt;
  if (lower <= 0xA9) return std::nullopt;
  if (is_alphabetic(lower) || is_numeric(lower)) return lower;
  return std::nullopt;
}

std::u32string normalize_text(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    if (auto f = fold_char(base::next_char(text, at))) out.push_back(*f);
  }
  return out;
}

std::string chars_to_string(std::u32string_view chars) { return base::chars_to_utf8(chars); }

void append_normalized(std::string& out, std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    if (auto f = fold_char(base::next_char(text, at))) base::append_utf8(out, *f);
  }
}

}  // namespace tovima::search
