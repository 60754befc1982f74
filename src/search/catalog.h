// The searchable catalogue: the merged entries with the prepared form (prepared_text.h)
// of every name and alias. The search only walks these arrays; folding happens once per
// catalogue build.
//
// A Catalog is built whole by prepare_search_items and never edited afterwards; the shared
// application state holds it under a reader-writer lock and swaps in a new one.
//
// Layout: the prepared characters and word-start flags of every name and alias of a
// catalogue sit back to back in shared arrays (`texts`), and each PreparedItem refers to
// its slices by offset. A keystroke's scan then reads contiguous memory instead of chasing
// small heap blocks, and a copied or moved Catalog stays valid because nothing points into
// it. Texts whose folded characters all lie below U+0100 (nearly all of them) are kept one
// byte per character, the others four. Where each folded character came from in the
// unfolded text is not kept: only the few hits a search returns need it, and it is worked
// out again for them (prepare_text).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/entry.h"
#include "search/prepared_text.h"

namespace tovima::search {

// Where one prepared text lies in a catalogue's shared arrays.
struct TextSlice {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  // char_bit of every character of the text: a query with a bit outside it cannot match,
  // which rejects most items of a keystroke without reading their characters.
  std::uint64_t mask = 0;

  // Whether the text lives among the four-byte texts.
  bool wide() const { return (mask & wide_char_bit) != 0; }
};

// The prepared name of one entry and its aliases (PreparedTexts::alias_slices from
// first_alias on, in the order of the entry's aliases).
struct PreparedItem {
  TextSlice name;
  // char_bit of every character of the name and of all aliases: an item whose mask
  // cannot hold the query is passed over without touching its texts.
  std::uint64_t mask = 0;
  std::uint32_t first_alias = 0;
  std::uint32_t alias_count = 0;
};

// Texts of one character width, back to back.
template <typename Char>
struct TextStore {
  std::vector<Char> chars;
  std::vector<std::uint8_t> word_starts;

  SliceView<Char> view(const TextSlice& slice) const {
    return {chars.data() + slice.offset, word_starts.data() + slice.offset, slice.length};
  }
};

// The contiguous storage of every prepared text of a catalogue.
struct PreparedTexts {
  TextStore<std::uint8_t> narrow;  // texts whose folded characters all lie below U+0100
  TextStore<char32_t> wide;        // the others
  std::vector<TextSlice> alias_slices;

  // Calls `f` with the SliceView of `slice` in its store and gives back what it returns.
  template <typename F>
  decltype(auto) visit(const TextSlice& slice, F&& f) const {
    return slice.wide() ? f(wide.view(slice)) : f(narrow.view(slice));
  }
};

// The hash of an item identifier as the catalogue keeps it (Catalog::id_hashes).
inline std::uint64_t id_hash(std::string_view id) { return std::hash<std::string_view>{}(id); }

// The searchable catalogue: `prepared[i]` belongs to `entries[i]`.
struct Catalog {
  std::vector<model::Entry> entries;  // merge order
  std::vector<PreparedItem> prepared;
  PreparedTexts texts;
  // id_hash of every entry's identifier, so that the usage statistics are resolved for a
  // catalogue without reading the entries whose identifiers they do not name.
  std::vector<std::uint64_t> id_hashes;
  // Tells catalogues apart: every prepare_search_items call gives a new value (copies keep
  // it, as they hold the same items), so what was resolved for one catalogue by position
  // is never used with another.
  std::uint64_t stamp = 0;

  std::size_t size() const { return entries.size(); }
  std::size_t alias_count(std::size_t i) const { return prepared[i].alias_count; }
  const TextSlice& name_slice(std::size_t i) const { return prepared[i].name; }
  // The k-th alias of entry i (k < alias_count(i)).
  const TextSlice& alias_slice(std::size_t i, std::size_t k) const {
    return texts.alias_slices[prepared[i].first_alias + k];
  }
  // A copy of one prepared text's characters and word starts (positions are not kept).
  std::u32string chars_of(const TextSlice& slice) const;
  std::vector<std::uint8_t> word_starts_of(const TextSlice& slice) const;
};

// Prepares the names and aliases of the merged entries; the entries are kept unchanged
// and in order. Large catalogues are prepared on several threads, in parts that are then
// put together in catalogue order, so the result does not depend on the thread count.
Catalog prepare_search_items(std::vector<model::Entry> entries);

}  // namespace tovima::search
