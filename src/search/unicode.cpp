/*
 * Answers character-class questions and changes letter case by binary search in constant, sorted
 * tables. The class tests search range tables, most of them after an ASCII shortcut. Case mapping
 * looks for a special entry first and falls back to runs of characters that share one offset. The
 * string functions decode UTF-8, map each character and append the result as UTF-8; lower-casing
 * also looks at a sigma's neighbours. Nothing is kept between calls.
 */
#include "search/unicode.h"

#include <algorithm>
#include <span>

#include "search/unicode_tables.h"
#include "base/utf8.h"

namespace tovima::search {
namespace {

// The ranges must be sorted by `first` and must not overlap, since only one of them is tested.
bool in_ranges(std::span<const tables::CodeRange> ranges, char32_t c) {
  // The first range that starts after c; its predecessor is the only candidate.
  auto it = std::upper_bound(ranges.begin(), ranges.end(), c,
                             [](char32_t v, const tables::CodeRange& r) { return v < r.first; });
  return it != ranges.begin() && c <= std::prev(it)->last;
}

// A run covers every `stride`-th character from `first` to `last`. With first 0x100, last 0x12E,
// stride 2 and delta 1, 0x100 gives 0x101, while 0x101 is at offset 1 and comes back unchanged.
char32_t simple_map(std::span<const tables::CaseRun> runs, char32_t c) {
  auto it = std::upper_bound(runs.begin(), runs.end(), c,
                             [](char32_t v, const tables::CaseRun& r) { return v < r.first; });
  if (it == runs.begin()) return c;
  const auto& run = *std::prev(it);
  if (c > run.last || (c - run.first) % run.stride != 0) return c;
  // Added as signed numbers because a delta may be negative.
  return static_cast<char32_t>(static_cast<std::int32_t>(c) + run.delta);
}

// The list must be sorted by `code`. The result points into the list, or is null when c has no
// entry.
const tables::SpecialCase* find_special(std::span<const tables::SpecialCase> list, char32_t c) {
  auto it = std::lower_bound(list.begin(), list.end(), c,
                             [](const tables::SpecialCase& s, char32_t v) { return s.code < v; });
  return it != list.end() && it->code == c ? &*it : nullptr;
}

CaseMapping full_map(std::span<const tables::SpecialCase> special,
                     std::span<const tables::CaseRun> runs, char32_t c) {
  CaseMapping out;
  // A special entry wins over the runs; a character found in neither comes back as itself with
  // size 1.
  if (const auto* s = find_special(special, c)) {
    std::copy_n(s->chars, s->size, out.chars.begin());
    out.size = s->size;
  } else {
    out.chars[0] = simple_map(runs, c);
    out.size = 1;
  }
  return out;
}

constexpr char32_t ascii_lower(char32_t c) { return c >= 'A' && c <= 'Z' ? c + 0x20 : c; }

constexpr char32_t capital_sigma = 0x03A3;
constexpr char32_t final_small_sigma = 0x03C2;

// Final_Sigma (Unicode 3.13): a cased letter, then any case-ignorable characters, before
// the sigma; and no case-ignorable characters followed by a cased letter after it.
bool is_final_sigma(std::u32string_view text, std::size_t at) {
  bool cased_before = false;
  // The test before the decrement stops the unsigned index at 0, so a sigma at the start of the
  // text is never final.
  for (std::size_t j = at; j-- > 0;) {
    if (is_cased(text[j])) {
      cased_before = true;
      break;
    }
    if (!is_case_ignorable(text[j])) break;
  }
  if (!cased_before) return false;
  for (std::size_t j = at + 1; j < text.size(); ++j) {
    if (is_cased(text[j])) return false;
    if (!is_case_ignorable(text[j])) break;
  }
  return true;
}

}  // namespace

bool is_alphabetic(char32_t c) {
  // Setting bit 0x20 folds capitals onto small letters and lets nothing else in: '@' becomes 0x60,
  // just below 'a', and '[' becomes 0x7B, just above 'z'.
  if (c < 0x80) return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
  return in_ranges(tables::alphabetic, c);
}

bool is_numeric(char32_t c) {
  if (c < 0x80) return c >= '0' && c <= '9';
  return in_ranges(tables::numeric, c);
}

bool is_lowercase(char32_t c) {
  if (c < 0x80) return c >= 'a' && c <= 'z';
  return in_ranges(tables::lowercase, c);
}

bool is_uppercase(char32_t c) {
  if (c < 0x80) return c >= 'A' && c <= 'Z';
  return in_ranges(tables::uppercase, c);
}

bool is_white_space(char32_t c) { return in_ranges(tables::white_space, c); }
bool is_cased(char32_t c) { return in_ranges(tables::cased, c); }
bool is_case_ignorable(char32_t c) { return in_ranges(tables::case_ignorable, c); }
bool is_printable(char32_t c) { return !in_ranges(tables::unprintable, c); }

CaseMapping to_lower_full(char32_t c) {
  return full_map(tables::lower_special, tables::lower_runs, c);
}

CaseMapping to_upper_full(char32_t c) {
  return full_map(tables::upper_special, tables::upper_runs, c);
}

// Keeps only the first character of a longer mapping and applies no final-sigma rule, as it sees
// no context.
char32_t to_lower_first(char32_t c) {
  if (c < 0x80) return ascii_lower(c);
  if (const auto* s = find_special(tables::lower_special, c)) return s->chars[0];
  return simple_map(tables::lower_runs, c);
}

void append_lowercase(std::string& out, std::string_view text) {
  // Paths, targets and most names are plain ASCII, where lower-casing is byte by byte
  // (no ASCII character has a longer mapping, and the final-sigma rule needs a sigma).
  const bool ascii = std::all_of(text.begin(), text.end(),
                                 [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
  if (ascii) {
    const std::size_t start = out.size();
    out.append(text);
    // Starts at the old end, so text already in `out` keeps its case.
    for (std::size_t i = start; i < out.size(); ++i) out[i] = static_cast<char>(ascii_lower(out[i]));
    return;
  }
  // Decoded as a whole because the sigma rule looks both ways from a character.
  const std::u32string chars = base::utf8_to_chars(text);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (chars[i] < 0x80) {
      out.push_back(static_cast<char>(ascii_lower(chars[i])));
      continue;
    }
    if (chars[i] == capital_sigma && is_final_sigma(chars, i)) {
      base::append_utf8(out, final_small_sigma);
      continue;
    }
    for (char32_t m : to_lower_full(chars[i])) base::append_utf8(out, m);
  }
}

std::string lowercase_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  append_lowercase(out, text);
  return out;
}

std::string uppercase_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // `next_char` moves `at` forward, so the loop has no step of its own.
  for (std::size_t at = 0; at < text.size();) {
    for (char32_t m : to_upper_full(base::next_char(text, at))) base::append_utf8(out, m);
  }
  return out;
}

}  // namespace tovima::search
