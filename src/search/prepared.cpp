#include "search/prepared.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <memory>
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

std::size_t text_bytes(std::span<const model::Entry> entries) {
  std::size_t bytes = 0;
  for (const auto& entry : entries) {
    bytes += entry.name.size();
    for (const auto& alias : entry.aliases) bytes += alias.size();
  }
  return bytes;
}

// Prepares one run of entries. One-byte texts go straight into the catalogue's narrow
// arrays, from `narrow_base` on, where the run has room for as many characters as its
// texts have bytes (folding never gives more); items go straight to their place in the
// catalogue. The run's aliases and four-byte texts are kept apart, with offsets counted
// from the run's own start, until the runs are put together.
class RunBuilder {
 public:
  RunBuilder(Catalog& catalog, std::size_t first_item, std::size_t narrow_base)
      : catalog_(catalog), next_item_(first_item), narrow_end_(narrow_base) {}

  void add(const model::Entry& entry) {
    catalog_.id_hashes[next_item_] = id_hash(entry.id);
    PreparedItem& item = catalog_.prepared[next_item_++];
    item.name = add_text(entry.name);
    item.mask = item.name.mask;
    item.first_alias = static_cast<std::uint32_t>(aliases_.size());
    item.alias_count = static_cast<std::uint32_t>(entry.aliases.size());
    for (const auto& alias : entry.aliases) {
      aliases_.push_back(add_text(alias));
      item.mask |= aliases_.back().mask;
    }
  }

  std::vector<TextSlice>& aliases() { return aliases_; }
  TextStore<char32_t>& wide() { return wide_; }
  std::size_t narrow_end() const { return narrow_end_; }

 private:
  TextSlice add_text(std::string_view text) {
    // Write by index into scratch space as large as the text's bytes, instead of growing
    // it one character at a time.
    if (chars_.size() < text.size()) {
      chars_.resize(text.size());
      starts_.resize(text.size());
    }
    const Folded folded = fold_into<false>(text, chars_.data(), starts_.data(), nullptr, cache_);
    const std::size_t n = folded.count;
    TextSlice slice;
    slice.length = static_cast<std::uint32_t>(n);
    slice.mask = folded.mask;
    if (slice.wide()) {
      slice.offset = static_cast<std::uint32_t>(wide_.chars.size());
      wide_.chars.insert(wide_.chars.end(), chars_.begin(), chars_.begin() + n);
      wide_.word_starts.insert(wide_.word_starts.end(), starts_.begin(), starts_.begin() + n);
    } else {
      slice.offset = static_cast<std::uint32_t>(narrow_end_);
      std::copy_n(chars_.begin(), n, catalog_.texts.narrow.chars.begin() + narrow_end_);
      std::copy_n(starts_.begin(), n, catalog_.texts.narrow.word_starts.begin() + narrow_end_);
      narrow_end_ += n;
    }
    return slice;
  }

  Catalog& catalog_;
  std::size_t next_item_;
  std::size_t narrow_end_;
  std::vector<TextSlice> aliases_;
  TextStore<char32_t> wide_;
  std::vector<char32_t> chars_;
  std::vector<std::uint8_t> starts_;
  NonAsciiCache<1024> cache_;
};

// Below this many entries per run, starting a thread costs more than it saves.
constexpr std::size_t min_entries_per_run = 16'384;
constexpr std::size_t max_runs = 8;

// Calls run(r) for r in [0, count), on count - 1 extra threads; every thread is joined
// before this returns, and the first failure is passed on.
template <typename Run>
void run_in_parallel(std::size_t count, Run&& run) {
  std::vector<std::exception_ptr> errors(count);
  const auto guarded = [&](std::size_t r) {
    try {
      run(r);
    } catch (...) {
      errors[r] = std::current_exception();
    }
  };
  std::vector<std::thread> workers;
  workers.reserve(count - 1);
  for (std::size_t r = 1; r < count; ++r) workers.emplace_back(guarded, r);
  guarded(0);
  for (auto& worker : workers) worker.join();
  for (const auto& error : errors) {
    if (error) std::rethrow_exception(error);
  }
}

void prepare_into(Catalog& catalog, const std::vector<model::Entry>& entries) {
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t count = std::clamp<std::size_t>(entries.size() / min_entries_per_run, 1,
                                                    std::min(cores, max_runs));
  const auto run_of = [&](std::size_t r) {
    const std::size_t begin = entries.size() * r / count;
    const std::size_t end = entries.size() * (r + 1) / count;
    return std::span(entries).subspan(begin, end - begin);
  };
  std::vector<std::size_t> narrow_bases(count + 1, 0);
  for (std::size_t r = 0; r < count; ++r) {
    narrow_bases[r + 1] = narrow_bases[r] + text_bytes(run_of(r));
  }
  PreparedTexts& texts = catalog.texts;
  texts.narrow.chars.resize(narrow_bases[count]);
  texts.narrow.word_starts.resize(narrow_bases[count]);
  catalog.prepared.resize(entries.size());
  catalog.id_hashes.resize(entries.size());

  std::vector<std::unique_ptr<RunBuilder>> runs(count);
  run_in_parallel(count, [&](std::size_t r) {
    const auto run = run_of(r);
    runs[r] = std::make_unique<RunBuilder>(catalog, static_cast<std::size_t>(run.data() - entries.data()),
                                           narrow_bases[r]);
    for (const auto& entry : run) runs[r]->add(entry);
  });

  // The room left after the last run's texts is not needed (the gaps between runs stay:
  // nothing refers to them).
  texts.narrow.chars.resize(runs[count - 1]->narrow_end());
  texts.narrow.word_starts.resize(runs[count - 1]->narrow_end());

  // Put the runs' aliases and four-byte texts together, in order, and move their
  // offsets past the runs before them.
  std::size_t item = 0;
  for (std::size_t r = 0; r < count; ++r) {
    const auto wide_base = static_cast<std::uint32_t>(texts.wide.chars.size());
    const auto alias_base = static_cast<std::uint32_t>(texts.alias_slices.size());
    const auto moved = [&](TextSlice slice) {
      if (slice.wide()) slice.offset += wide_base;
      return slice;
    };
    for (const std::size_t end = item + run_of(r).size(); item < end; ++item) {
      PreparedItem& prepared = catalog.prepared[item];
      prepared.name = moved(prepared.name);
      prepared.first_alias += alias_base;
    }
    for (const TextSlice& slice : runs[r]->aliases()) texts.alias_slices.push_back(moved(slice));
    const TextStore<char32_t>& wide = runs[r]->wide();
    texts.wide.chars.insert(texts.wide.chars.end(), wide.chars.begin(), wide.chars.end());
    texts.wide.word_starts.insert(texts.wide.word_starts.end(), wide.word_starts.begin(),
                                  wide.word_starts.end());
    runs[r].reset();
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
  prepare_into(catalog, entries);
  catalog.entries = std::move(entries);
  return catalog;
}

}  // namespace tovima::search
