// Unicode character properties and case mappings, answered from tables generated out of
// the Unicode Character Database (tools/gen_unicode_tables.py), so the program needs no
// Unicode library and behaves the same on every Windows version.
//
// Pure functions of their arguments; safe from any thread. Nothing here depends on the
// locale: Turkish or Lithuanian case rules are not applied.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tovima::search {

// A full case mapping: one to three characters.
struct CaseMapping {
  std::array<char32_t, 3> chars{};
  std::uint8_t size = 0;

  const char32_t* begin() const { return chars.data(); }
  const char32_t* end() const { return chars.data() + size; }
  char32_t front() const { return chars[0]; }
  std::u32string_view view() const { return {chars.data(), size}; }

  friend bool operator==(const CaseMapping&, const CaseMapping&) = default;
};

bool is_alphabetic(char32_t c);     // property Alphabetic
bool is_numeric(char32_t c);        // general category Nd, Nl or No
bool is_lowercase(char32_t c);      // property Lowercase
bool is_uppercase(char32_t c);      // property Uppercase
bool is_white_space(char32_t c);    // property White_Space
bool is_cased(char32_t c);          // property Cased
bool is_case_ignorable(char32_t c);  // property Case_Ignorable
// False for what shows nothing reliable when printed: controls, format characters,
// separators but the blank, private use, surrogates, unassigned code points and
// noncharacters.
bool is_printable(char32_t c);

// The full lower-case and upper-case mappings of one character, without conditions
// ('İ' -> "i̇", 'ß' -> "SS"); a character without a mapping maps to itself.
CaseMapping to_lower_full(char32_t c);
CaseMapping to_upper_full(char32_t c);

// The first character of the full lower-case mapping, without building the whole mapping.
char32_t to_lower_first(char32_t c);

// Whole-text case conversion of UTF-8 text (invalid sequences become U+FFFD).
// lowercase_text applies the final-sigma rule: a capital sigma that ends a word becomes 'ς'.
std::string lowercase_text(std::string_view text);
// lowercase_text(text) appended to out, for building keys in a reused buffer.
void append_lowercase(std::string& out, std::string_view text);
std::string uppercase_text(std::string_view text);

}  // namespace tovima::search
