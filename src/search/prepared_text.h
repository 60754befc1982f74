// The prepared form of one text: its folded characters, which of them start a word and
// where each came from in the unfolded text. The search matches the folded query against
// this form; folding happens once per text, never per keystroke.
//
// A catalogue keeps every prepared text without its positions (catalog.h); only the few
// hits a search returns need them, and prepare_text works them out again for those.
//
// Pure; safe from any thread. A TextFolder belongs to one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tovima::search {

// Read-only view of one prepared text: three sequences of the same length, one element
// per retained character, in text order.
struct PreparedView {
  std::span<const char32_t> chars;            // folded characters
  std::span<const std::uint32_t> positions;   // source index in Unicode scalar values, ascending
  std::span<const std::uint8_t> word_starts;  // 1 when the source character starts a word

  std::size_t size() const { return chars.size(); }
};

// The prepared form of one text, owning its three lists.
struct PreparedText {
  std::u32string chars;
  std::vector<std::uint32_t> positions;
  std::vector<std::uint8_t> word_starts;

  PreparedView view() const { return {chars, positions, word_starts}; }
  friend bool operator==(const PreparedText&, const PreparedText&) = default;
};

// A prepared text as a catalogue keeps it: characters (one byte each when they all lie
// below U+0100, else four) and word starts, without positions.
template <typename Char>
struct SliceView {
  const Char* chars;
  const std::uint8_t* word_starts;
  std::size_t size;
};

// Set in the mask of every text holding a folded character from U+0100 on.
inline constexpr std::uint64_t wide_char_bit = std::uint64_t{1} << 63;

// One bit standing for a folded character in a character-set mask: its own bit for each
// ASCII letter and digit, shared bits for everything else, and wide_char_bit besides for
// characters from U+0100 on.
inline std::uint64_t char_bit(char32_t c) {
  if (c >= 'a' && c <= 'z') return std::uint64_t{1} << (c - 'a');
  if (c >= '0' && c <= '9') return std::uint64_t{1} << (26 + (c - '0'));
  const std::uint64_t shared = std::uint64_t{1} << (36 + c % 27);
  return c < 0x100 ? shared : shared | wide_char_bit;
}

// The prepared form of one UTF-8 text (invalid sequences count as one character each and
// are dropped).
PreparedText prepare_text(std::string_view text);

// What folding one text gave.
struct FoldedText {
  std::size_t count = 0;   // folded characters written
  std::uint64_t mask = 0;  // char_bit of every one of them
};

// Folds the many texts of a catalogue one after another. It remembers how recently seen
// characters beyond ASCII fold and classify, so that a catalogue's accented letters and
// other scripts are looked up in the Unicode tables once, not at every occurrence.
class TextFolder {
 public:
  TextFolder();
  ~TextFolder();
  TextFolder(const TextFolder&) = delete;
  TextFolder& operator=(const TextFolder&) = delete;

  // Writes the folded characters of `text` and their word-start flags (no positions).
  // Folding never gives more characters than the text has bytes, so `chars` and
  // `word_starts` need room for text.size() elements each.
  FoldedText fold(std::string_view text, char32_t* chars, std::uint8_t* word_starts);

 private:
  struct Cache;
  std::unique_ptr<Cache> cache_;
};

}  // namespace tovima::search
