// The shapes of the generated Unicode tables (src/search/unicode_tables.cpp, written by
// tools/gen_unicode_tables.py). Only unicode.cpp reads them; everything else goes through
// the functions of unicode.h.
#pragma once

#include <cstdint>
#include <span>

namespace tovima::search::tables {

// An inclusive range of code points that all have a property.
struct CodeRange {
  char32_t first;
  char32_t last;
};

// Code points first, first + stride, ... up to last map to themselves plus delta
// (stride 1 for blocks like A-Z, 2 for alternating upper/lower pairs).
struct CaseRun {
  char32_t first;
  char32_t last;
  std::int32_t delta;
  std::uint8_t stride;
};

// A full case mapping that differs from the simple one (several characters, as
// U+00DF -> "SS" or U+0130 -> "i" U+0307).
struct SpecialCase {
  char32_t code;
  char32_t chars[3];
  std::uint8_t size;
};

extern const char* const unicode_version;

// Sorted, non-overlapping, non-adjacent ranges.
extern const std::span<const CodeRange> alphabetic;
extern const std::span<const CodeRange> numeric;  // general category Nd, Nl or No
extern const std::span<const CodeRange> lowercase;
extern const std::span<const CodeRange> uppercase;
extern const std::span<const CodeRange> white_space;
extern const std::span<const CodeRange> cased;
extern const std::span<const CodeRange> case_ignorable;
// General category Cc, Cf, Zl, Zp, Co, Cs or Cn (unassigned and noncharacters), and Zs
// but the blank.
extern const std::span<const CodeRange> unprintable;

// Simple mappings, sorted by first code point; code points in no run map to themselves.
extern const std::span<const CaseRun> lower_runs;
extern const std::span<const CaseRun> upper_runs;

// Unconditional full mappings that replace the simple ones, sorted by code point.
extern const std::span<const SpecialCase> lower_special;
extern const std::span<const SpecialCase> upper_special;

}  // namespace tovima::search::tables
