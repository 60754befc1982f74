// Prepared search keys: the folded form of every name and alias of the catalogue, with
// where each folded character came from in the original text and which ones start a word.
// The search only walks these arrays; folding happens once per catalogue build.
//
// A Catalog is built whole by prepare_search_items and never edited afterwards; the shared
// application state holds it under a reader-writer lock and swaps in a new one.
//
// Layout: the prepared characters, positions and word-start flags of every name and alias
// of a catalogue sit back to back in three arrays of the catalogue (`texts`), and each
// PreparedItem refers to its slices by offset. A keystroke's scan over a few thousand
// names then reads one contiguous array instead of chasing thousands of small heap blocks,
// and a copied or moved Catalog stays valid because nothing points into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/entry.h"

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

// One bit standing for a folded character in a character-set mask: its own bit for each
// ASCII letter and digit, shared bits for everything else.
inline std::uint64_t char_bit(char32_t c) {
  if (c >= 'a' && c <= 'z') return std::uint64_t{1} << (c - 'a');
  if (c >= '0' && c <= '9') return std::uint64_t{1} << (26 + (c - '0'));
  return std::uint64_t{1} << (36 + c % 28);
}

// Where one prepared text lies in a catalogue's shared arrays.
struct TextSlice {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  // char_bit of every character of the text: a query with a bit outside it cannot match,
  // which rejects most items of a keystroke without reading their characters.
  std::uint64_t mask = 0;
};

// The prepared name of one entry and its aliases (Catalog::aliases_of gives them, in the
// order of the entry's aliases).
struct PreparedItem {
  TextSlice name;
  // char_bit of every character of the name and of all aliases: an item whose mask
  // cannot hold the query is passed over without touching its texts.
  std::uint64_t mask = 0;
  std::uint32_t first_alias = 0;  // index into PreparedTexts::alias_slices
  std::uint32_t alias_count = 0;
};

// The contiguous storage of every prepared text of a catalogue.
struct PreparedTexts {
  std::vector<char32_t> chars;
  std::vector<std::uint32_t> positions;
  std::vector<std::uint8_t> word_starts;
  std::vector<TextSlice> alias_slices;

  PreparedView view(TextSlice slice) const {
    return {std::span(chars).subspan(slice.offset, slice.length),
            std::span(positions).subspan(slice.offset, slice.length),
            std::span(word_starts).subspan(slice.offset, slice.length)};
  }
};

// The searchable catalogue: `prepared[i]` belongs to `entries[i]`.
struct Catalog {
  std::vector<model::Entry> entries;  // merge order
  std::vector<PreparedItem> prepared;
  PreparedTexts texts;
  // Tells catalogues apart: every prepare_search_items call gives a new value (copies keep
  // it, as they hold the same items), so what was resolved for one catalogue by position
  // is never used with another.
  std::uint64_t stamp = 0;

  std::size_t size() const { return entries.size(); }
  PreparedView name_of(std::size_t i) const { return texts.view(prepared[i].name); }
  std::size_t alias_count(std::size_t i) const { return prepared[i].alias_count; }
  // The prepared k-th alias of entry i (k < alias_count(i)).
  PreparedView alias_of(std::size_t i, std::size_t k) const {
    return texts.view(texts.alias_slices[prepared[i].first_alias + k]);
  }
};

// The prepared form of one UTF-8 text (invalid sequences count as one character each and
// are dropped).
PreparedText prepare_text(std::string_view text);

// Prepares the names and aliases of the merged entries; the entries are kept unchanged
// and in order.
Catalog prepare_search_items(std::vector<model::Entry> entries);

}  // namespace tovima::search
