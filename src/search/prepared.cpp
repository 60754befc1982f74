#include "search/prepared.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <thread>
#include <utility>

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

struct Folded {
  std::size_t count = 0;
  std::uint64_t mask = 0;  // char_bit of every folded character
};

// Writes the folded characters of `text`, their word-start flags and (when asked) their
// indices in Unicode scalar values. Folding never gives more characters than the text has
// bytes, so each array needs room for text.size() elements; ASCII runs without a branch.
template <bool with_positions, typename Cache>
Folded fold_into(std::string_view text, char32_t* chars, std::uint8_t* starts,
                 std::uint32_t* positions, Cache& cache) {
  Folded out;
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

// The prepared texts of a run of entries, with offsets counted from the run's own start.
struct Part {
  PreparedTexts texts;
  std::vector<PreparedItem> items;
};

class PartBuilder {
 public:
  explicit PartBuilder(std::size_t expected_chars) {
    part_.texts.narrow.chars.reserve(expected_chars);
    part_.texts.narrow.word_starts.reserve(expected_chars);
  }

  void add(const model::Entry& entry) {
    PreparedItem item;
    item.name = add_text(entry.name);
    item.mask = item.name.mask;
    item.first_alias = static_cast<std::uint32_t>(part_.texts.alias_slices.size());
    item.alias_count = static_cast<std::uint32_t>(entry.aliases.size());
    for (const auto& alias : entry.aliases) {
      part_.texts.alias_slices.push_back(add_text(alias));
      item.mask |= part_.texts.alias_slices.back().mask;
    }
    part_.items.push_back(item);
  }

  Part take() { return std::move(part_); }

 private:
  TextSlice add_text(std::string_view text) {
    // Folding never gives more characters than the text has bytes: write by index into
    // scratch space of that size instead of growing it one character at a time.
    if (chars_.size() < text.size()) {
      chars_.resize(text.size());
      starts_.resize(text.size());
    }
    char32_t* chars = chars_.data();
    std::uint8_t* starts = starts_.data();
    const Folded folded = fold_into<false>(text, chars, starts, nullptr, cache_);
    const std::size_t n = folded.count;
    TextSlice slice;
    slice.length = static_cast<std::uint32_t>(n);
    slice.mask = folded.mask;
    const auto append = [&](auto& store) {
      slice.offset = static_cast<std::uint32_t>(store.chars.size());
      store.chars.insert(store.chars.end(), chars, chars + n);
      store.word_starts.insert(store.word_starts.end(), starts, starts + n);
    };
    if (slice.wide()) {
      append(part_.texts.wide);
    } else {
      append(part_.texts.narrow);
    }
    return slice;
  }

  Part part_;
  std::vector<char32_t> chars_;
  std::vector<std::uint8_t> starts_;
  NonAsciiCache<1024> cache_;
};

Part prepare_part(std::span<const model::Entry> entries) {
  std::size_t bytes = 0;
  for (const auto& entry : entries) {
    bytes += entry.name.size();
    for (const auto& alias : entry.aliases) bytes += alias.size();
  }
  PartBuilder builder(bytes);
  for (const auto& entry : entries) builder.add(entry);
  return builder.take();
}

// Below this many entries per part, starting a thread costs more than it saves.
constexpr std::size_t min_entries_per_part = 16'384;
constexpr std::size_t max_parts = 8;

std::vector<Part> prepare_parts(const std::vector<model::Entry>& entries) {
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t count =
      std::clamp<std::size_t>(entries.size() / min_entries_per_part, 1, std::min(cores, max_parts));
  std::vector<Part> parts(count);
  const auto run_of = [&](std::size_t p) {
    const std::size_t begin = entries.size() * p / count;
    const std::size_t end = entries.size() * (p + 1) / count;
    return std::span(entries).subspan(begin, end - begin);
  };
  std::vector<std::exception_ptr> errors(count);
  std::vector<std::thread> workers;
  workers.reserve(count - 1);
  for (std::size_t p = 1; p < count; ++p) {
    workers.emplace_back([&, p] {
      try {
        parts[p] = prepare_part(run_of(p));
      } catch (...) {
        errors[p] = std::current_exception();
      }
    });
  }
  try {
    parts[0] = prepare_part(run_of(0));
  } catch (...) {
    errors[0] = std::current_exception();
  }
  for (auto& worker : workers) worker.join();
  for (const auto& error : errors) {
    if (error) std::rethrow_exception(error);
  }
  return parts;
}

template <typename Char>
void append_store(TextStore<Char>& to, const TextStore<Char>& from) {
  to.chars.insert(to.chars.end(), from.chars.begin(), from.chars.end());
  to.word_starts.insert(to.word_starts.end(), from.word_starts.begin(), from.word_starts.end());
}

// Puts the parts together in order, moving their offsets past the parts before them.
void join_parts(std::vector<Part>& parts, Catalog& catalog) {
  if (parts.size() == 1) {
    catalog.texts = std::move(parts[0].texts);
    catalog.prepared = std::move(parts[0].items);
    return;
  }
  PreparedTexts& texts = catalog.texts;
  std::size_t narrow = 0, wide = 0, aliases = 0, items = 0;
  for (const Part& part : parts) {
    narrow += part.texts.narrow.chars.size();
    wide += part.texts.wide.chars.size();
    aliases += part.texts.alias_slices.size();
    items += part.items.size();
  }
  texts.narrow.chars.reserve(narrow);
  texts.narrow.word_starts.reserve(narrow);
  texts.wide.chars.reserve(wide);
  texts.wide.word_starts.reserve(wide);
  texts.alias_slices.reserve(aliases);
  catalog.prepared.reserve(items);
  for (Part& part : parts) {
    const auto narrow_base = static_cast<std::uint32_t>(texts.narrow.chars.size());
    const auto wide_base = static_cast<std::uint32_t>(texts.wide.chars.size());
    const auto alias_base = static_cast<std::uint32_t>(texts.alias_slices.size());
    const auto moved = [&](TextSlice slice) {
      slice.offset += slice.wide() ? wide_base : narrow_base;
      return slice;
    };
    for (PreparedItem item : part.items) {
      item.name = moved(item.name);
      item.first_alias += alias_base;
      catalog.prepared.push_back(item);
    }
    for (const TextSlice& slice : part.texts.alias_slices) texts.alias_slices.push_back(moved(slice));
    append_store(texts.narrow, part.texts.narrow);
    append_store(texts.wide, part.texts.wide);
    part = {};  // give the part's memory back before the next one is copied
  }
}

}  // namespace

PreparedText prepare_text(std::string_view text) {
  PreparedText out;
  out.chars.resize(text.size());
  out.positions.resize(text.size());
  out.word_starts.resize(text.size());
  NonAsciiCache<16> cache;  // one text: a small cache pays off only within it
  const Folded folded = fold_into<true>(text, out.chars.data(), out.word_starts.data(),
                                        out.positions.data(), cache);
  out.chars.resize(folded.count);
  out.positions.resize(folded.count);
  out.word_starts.resize(folded.count);
  return out;
}

std::u32string Catalog::chars_of(const TextSlice& slice) const {
  return texts.visit(slice, [](auto view) {
    return std::u32string(view.chars, view.chars + view.size);
  });
}

std::vector<std::uint8_t> Catalog::word_starts_of(const TextSlice& slice) const {
  return texts.visit(slice, [](auto view) {
    return std::vector<std::uint8_t>(view.word_starts, view.word_starts + view.size);
  });
}

Catalog prepare_search_items(std::vector<model::Entry> entries) {
  static std::atomic<std::uint64_t> last_stamp{0};
  Catalog catalog;
  catalog.stamp = ++last_stamp;
  std::vector<Part> parts = prepare_parts(entries);
  join_parts(parts, catalog);
  catalog.entries = std::move(entries);
  return catalog;
}

}  // namespace tovima::search
