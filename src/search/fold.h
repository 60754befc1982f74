// The one character folding behind every text comparison of the catalogue and search:
// typed queries, names and aliases, the per-query usage keys and the merge's name key.
// Folding lower-cases, turns the accented Latin-1 letters into their base letters and
// drops everything that is neither a letter nor a digit, so "Configurações",
// "configuracoes" and "CONFIGURACOES!" compare equal.
//
// Pure functions; safe from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovima::search {

// The folded form of one character, or nothing when the character is dropped.
std::optional<char32_t> fold_char(char32_t c);

// True for the characters that folding keeps and that separate words: ASCII letters and
// digits, and characters that are Alphabetic or of general category Nd, Nl or No.
bool is_alphanumeric(char32_t c);

// fold_char of every character of a UTF-8 text, dropped ones left out.
std::u32string normalize_text(std::string_view text);

// Folded characters back to UTF-8: the text form that keys stored queries and merge names.
std::string chars_to_string(std::u32string_view chars);

// chars_to_string(normalize_text(text)) appended to out, without the list in between.
void append_normalized(std::string& out, std::string_view text);

}  // namespace tovima::search
