#include "search/catalog.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <span>
#include <thread>
#include <utility>

namespace tovima::search {
namespace {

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
    const FoldedText folded = folder_.fold(text, chars_.data(), starts_.data());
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
  TextFolder folder_;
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
