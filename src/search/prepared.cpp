#include "search/prepared.h"

#include <atomic>
#include <utility>

#include "search/fold.h"
#include "search/unicode.h"
#include "base/utf8.h"

namespace tovima::search {
namespace {

// Whether c starts a word, given the input character p before it (folded or dropped alike):
// after anything that is not a letter or digit, at a lower-to-upper change ("OneDrive"),
// and where digits follow letters ("win32"). Upper after upper is no boundary ("PDFViewer").
bool starts_word(char32_t p, char32_t c) {
  if (!is_alphanumeric(p)) return true;
  if (is_lowercase(p) && is_uppercase(c)) return true;
  return is_alphabetic(p) && is_numeric(c);
}

// Appends the prepared form of `text` to three containers; returns how many characters it
// added.
template <typename Chars, typename Positions, typename Flags>
std::size_t append_prepared(std::string_view text, Chars& chars, Positions& positions,
                            Flags& word_starts) {
  std::size_t added = 0;
  char32_t previous = 0;
  std::uint32_t index = 0;
  for (std::size_t at = 0; at < text.size(); ++index) {
    const char32_t c = base::next_char(text, at);
    if (const auto folded = fold_char(c)) {
      chars.push_back(*folded);
      positions.push_back(index);
      word_starts.push_back(index == 0 || starts_word(previous, c) ? 1 : 0);
      ++added;
    }
    previous = c;
  }
  return added;
}

}  // namespace

PreparedText prepare_text(std::string_view text) {
  PreparedText out;
  out.chars.reserve(text.size());
  out.positions.reserve(text.size());
  out.word_starts.reserve(text.size());
  append_prepared(text, out.chars, out.positions, out.word_starts);
  out.chars.shrink_to_fit();
  out.positions.shrink_to_fit();
  out.word_starts.shrink_to_fit();
  return out;
}

Catalog prepare_search_items(std::vector<model::Entry> entries) {
  static std::atomic<std::uint64_t> last_stamp{0};
  Catalog catalog;
  catalog.stamp = ++last_stamp;
  catalog.entries = std::move(entries);

  // Size the shared arrays once: folding never yields more characters than the text has bytes.
  std::size_t bytes = 0;
  std::size_t aliases = 0;
  for (const auto& entry : catalog.entries) {
    bytes += entry.name.size();
    for (const auto& alias : entry.aliases) bytes += alias.size();
    aliases += entry.aliases.size();
  }
  PreparedTexts& texts = catalog.texts;
  texts.chars.reserve(bytes);
  texts.positions.reserve(bytes);
  texts.word_starts.reserve(bytes);
  texts.alias_slices.reserve(aliases);
  catalog.prepared.reserve(catalog.entries.size());

  const auto add = [&texts](std::string_view text) {
    TextSlice slice;
    slice.offset = static_cast<std::uint32_t>(texts.chars.size());
    slice.length = static_cast<std::uint32_t>(
        append_prepared(text, texts.chars, texts.positions, texts.word_starts));
    for (std::size_t i = slice.offset; i < texts.chars.size(); ++i) {
      slice.mask |= char_bit(texts.chars[i]);
    }
    return slice;
  };
  for (const auto& entry : catalog.entries) {
    PreparedItem item;
    item.name = add(entry.name);
    item.first_alias = static_cast<std::uint32_t>(texts.alias_slices.size());
    item.alias_count = static_cast<std::uint32_t>(entry.aliases.size());
    item.mask = item.name.mask;
    for (const auto& alias : entry.aliases) {
      texts.alias_slices.push_back(add(alias));
      item.mask |= texts.alias_slices.back().mask;
    }
    catalog.prepared.push_back(item);
  }
  texts.chars.shrink_to_fit();
  texts.positions.shrink_to_fit();
  texts.word_starts.shrink_to_fit();
  return catalog;
}

}  // namespace tovima::search
