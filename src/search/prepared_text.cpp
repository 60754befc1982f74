#include "search/prepared_text.h"

#include <array>

#include "base/utf8.h"
#include "search/fold.h"
#include "search/unicode.h"

namespace tovima::search {
namespace {

// What the word-start rule needs to know about an input character.
enum CharClass : std::uint8_t {
  alphabetic = 1,
  numeric = 2,
  lowercase = 4,
  uppercase = 8,
};

// Whether a character starts a word, given its classes and those of the input character
// before it (folded or dropped alike): after anything that is not a letter or digit, at a
// lower-to-upper change ("OneDrive"), and where digits follow letters ("win32"). Upper
// after upper is no boundary ("PDFViewer"). The first character has no predecessor, which
// counts as "not a letter or digit" (classes 0).
constexpr bool starts_word(std::uint8_t previous, std::uint8_t current) {
  if ((previous & (alphabetic | numeric)) == 0) return true;
  if ((previous & lowercase) && (current & uppercase)) return true;
  return (previous & alphabetic) && (current & numeric);
}

// starts_word for every pair of class sets, so the folding loop needs no branch for it.
constexpr auto start_table = [] {
  std::array<std::array<std::uint8_t, 16>, 16> table{};
  for (std::uint8_t p = 0; p < 16; ++p) {
    for (std::uint8_t c = 0; c < 16; ++c) table[p][c] = starts_word(p, c) ? 1 : 0;
  }
  return table;
}();

struct AsciiInfo {
  char32_t folded = 0;  // 0: dropped
  std::uint8_t classes = 0;
  std::uint64_t bit = 0;  // char_bit of the folded character, 0 when dropped
};

// ASCII answered from a table: the bulk of every catalogue.
constexpr auto ascii_table = [] {
  std::array<AsciiInfo, 128> table{};
  const auto bit = [](char32_t folded) {
    return folded <= '9' ? std::uint64_t{1} << (26 + (folded - '0'))
                         : std::uint64_t{1} << (folded - 'a');
  };
  for (char32_t c = 'a'; c <= 'z'; ++c) table[c] = {c, alphabetic | lowercase, bit(c)};
  for (char32_t c = 'A'; c <= 'Z'; ++c) table[c] = {c + 0x20, alphabetic | uppercase, bit(c + 0x20)};
  for (char32_t c = '0'; c <= '9'; ++c) table[c] = {c, numeric, bit(c)};
  return table;
}();

std::uint8_t classes_of(char32_t c) {
  std::uint8_t classes = 0;
  if (is_alphabetic(c)) classes |= alphabetic;
  if (is_numeric(c)) classes |= numeric;
  if (is_lowercase(c)) classes |= lowercase;
  if (is_uppercase(c)) classes |= uppercase;
  return classes;
}

// Folding and classes of recently seen characters beyond ASCII, so that a catalogue's
// accented letters and other scripts are looked up in the Unicode tables once, not at
// every occurrence. Direct-mapped on the low bits of the character.
template <std::size_t slot_count>
class NonAsciiCache {
 public:
  struct Info {
    char32_t c = 0;  // 0: empty slot (never a character beyond ASCII)
    char32_t folded = 0;  // 0: dropped
    std::uint8_t classes = 0;
  };

  const Info& get(char32_t c) {
    Info& slot = slots_[c % slots_.size()];
    if (slot.c != c) slot = {c, fold_char(c).value_or(0), classes_of(c)};
    return slot;
  }

 private:
  std::array<Info, slot_count> slots_{};
};

// Writes the folded characters of `text`, their word-start flags and (when asked) their
// indices in Unicode scalar values. Folding never gives more characters than the text has
// bytes, so each array needs room for text.size() elements; ASCII runs without a branch.
template <bool with_positions, typename Cache>
FoldedText fold_into(std::string_view text, char32_t* chars, std::uint8_t* starts,
                     std::uint32_t* positions, Cache& cache) {
  FoldedText out;
  std::size_t n = 0;
  std::uint8_t previous = 0;
  std::uint32_t index = 0;
  for (std::size_t at = 0; at < text.size(); ++index) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x80) {
      ++at;
      const AsciiInfo& info = ascii_table[byte];
      // Written whether kept or not: n only moves past kept characters.
      chars[n] = info.folded;
      starts[n] = start_table[previous][info.classes];
      if constexpr (with_positions) positions[n] = index;
      out.mask |= info.bit;
      n += info.folded != 0 ? 1 : 0;
      previous = info.classes;
      continue;
    }
    const auto& info = cache.get(base::next_char(text, at));
    if (info.folded != 0) {
      chars[n] = info.folded;
      starts[n] = start_table[previous][info.classes];
      if constexpr (with_positions) positions[n] = index;
      out.mask |= char_bit(info.folded);
      ++n;
    }
    previous = info.classes;
  }
  out.count = n;
  return out;
}

}  // namespace

PreparedText prepare_text(std::string_view text) {
  PreparedText out;
  out.chars.resize(text.size());
  out.positions.resize(text.size());
  out.word_starts.resize(text.size());
  NonAsciiCache<16> cache;  // one text: a small cache pays off only within it
  const FoldedText folded = fold_into<true>(text, out.chars.data(), out.word_starts.data(),
                                            out.positions.data(), cache);
  out.chars.resize(folded.count);
  out.positions.resize(folded.count);
  out.word_starts.resize(folded.count);
  return out;
}

// The catalogue's texts share many characters beyond ASCII: a larger cache pays off.
struct TextFolder::Cache : NonAsciiCache<1024> {};

TextFolder::TextFolder() : cache_(std::make_unique<Cache>()) {}
TextFolder::~TextFolder() = default;

FoldedText TextFolder::fold(std::string_view text, char32_t* chars, std::uint8_t* word_starts) {
  return fold_into<false>(text, chars, word_starts, nullptr, *cache_);
}

}  // namespace tovima::search
