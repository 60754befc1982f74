/*
 * Derives from raw path and name text the values and verdicts the scanners share. Names are
 * decoded, lower-cased and accent-folded into words, which the junk test compares with lists
 * written in that same folded form; paths are lower-cased as whole text for the exclusion test.
 * Nothing here touches the file system, and the only outside state is the process environment,
 * read by the expansion overload without a lookup.
 */
#include "index/scan_rules.h"

#include <array>
#include <cstdint>

#include "base/env_var.h"
#include "base/utf8.h"
#include "base/windows_path.h"
#include "search/unicode.h"

namespace tovima::index {
namespace {

// Not FNV-1a's 64-bit prime (0x100000001B3): one more zero digit. Every identifier
// already written to disk was made with this value, so it stays.
constexpr std::uint64_t id_hash_seed = 0xCBF29CE484222325ULL;
constexpr std::uint64_t id_hash_multiplier = 0x1000000001B3ULL;

bool is_space(char32_t c) { return search::is_white_space(c); }

}  // namespace

std::string_view trim_white_space(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  // Trim whole characters: a multi-byte white space (U+3000, U+00A0 ...) counts too.
  while (begin < end) {
    // `next_char` advances `pos`, so it works on a copy; `begin` follows only once the character
    // proves to be white space.
    std::size_t pos = begin;
    if (!is_space(base::next_char(text, pos))) break;
    begin = pos;
  }
  while (end > begin) {
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the character's first byte. U+3000 is
    // E3 80 80, so `start` moves back two more bytes and all three are trimmed together.
    std::size_t start = end - 1;
    while (start > begin && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) --start;
    std::size_t pos = start;
    // A decode that does not finish exactly at `end` means the tail is malformed; trimming stops
    // there rather than dropping bytes it did not recognise.
    if (!is_space(base::next_char(text, pos)) || pos != end) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

namespace {

// The accented Latin-1 letters that name matching treats as their base letter. The rest
// of Latin-1 (å, æ, ë, ï, ð, ö, ø, ý, ÿ) is deliberately left alone.
char32_t fold_accent(char32_t c) {
  // Lists lower-case letters only, so callers must lower-case first; a capital falls through
  // unchanged.
  switch (c) {
    case U'à': case U'á': case U'â': case U'ã': case U'ä': return U'a';
    case U'ç': return U'c';
    case U'è': case U'é': case U'ê': return U'e';
    case U'ì': case U'í': case U'î': return U'i';
    case U'ñ': return U'n';
    case U'ò': case U'ó': case U'ô': case U'õ': return U'o';
    case U'ù': case U'ú': case U'û': case U'ü': return U'u';
    default: return c;
  }
}

bool is_word_char(char32_t c) { return search::is_alphabetic(c) || search::is_numeric(c); }

template <std::size_t N>
bool is_one_of(std::string_view word, const std::array<std::string_view, N>& list) {
  for (std::string_view candidate : list) {
    if (word == candidate) return true;
  }
  return false;
}

constexpr std::array<std::string_view, 9> junk_anywhere = {
    "readme",    "leiame",     "license",    "licenca",      "uninstall",
    "changelog", "uninstaller", "desinstalar", "desinstalador"};

// Matched only as the first or last word: "Help Desk Pro" is junk, "My Help Desk" is not.
constexpr std::array<std::string_view, 11> junk_at_either_end = {
    "faq",     "help",     "ajuda",     "manual",      "website",      "support",
    "suporte", "tutorial", "homepage",  "documentacao", "documentation"};

// Substrings of the blank-joined words, so "thread media" matches "read me" too; that is
// how the rule has always behaved and users' lists are shaped by it.
constexpr std::array<std::string_view, 10> junk_phrases = {
    "read me",   "leia me",    "release notes",   "notas de versao",  "home page",
    "web site",  "on the web", "sobre o produto", "register product", "registrar produto"};

// The backslashes at both ends make each pattern match complete folder names, never part of a
// longer one.
constexpr std::array<std::string_view, 4> excluded_folders = {
    "\\windows\\installer\\", "\\$recycle.bin\\", "\\appdata\\local\\temp\\",
    "\\windows\\winsxs\\"};

constexpr std::array<std::string_view, 15> document_extensions = {
    "md",  "html", "docx", "xlsx", "chm", "txt", "pdf", "htm",
    "rtf", "doc",  "xls",  "log",  "ini", "reg", "inf"};

}  // namespace

std::string item_id(std::string_view key) {
  std::uint64_t hash = id_hash_seed;
  for (char byte : search::lowercase_text(key)) {
    // The cast matters where `char` is signed: a byte above 0x7F would otherwise be sign-extended
    // and alter the upper hash bits. Overflow wraps modulo 2^64, which unsigned arithmetic
    // guarantees.
    hash = (hash ^ static_cast<unsigned char>(byte)) * id_hash_multiplier;
  }
  static constexpr char digits[] = "0123456789abcdef";
  std::string text(16, '0');
  // Fills from the right, lowest four bits first, so a small hash keeps its leading zeros and the
  // text is 16 digits long for every key.
  for (int i = 15; i >= 0; --i) {
    text[static_cast<std::size_t>(i)] = digits[hash & 0xF];
    hash >>= 4;
  }
  return text;
}

std::string file_stem(std::string_view path) { return std::string(base::path_stem(path)); }

std::string file_display_name(std::string_view path) {
  const std::string stem = file_stem(path);
  // An empty result tells the caller to skip the file, as `internet_shortcut_entry` does.
  if (!base::is_valid_utf8(stem)) return {};
  return std::string(trim_white_space(stem));
}

std::vector<std::string> name_words(std::string_view name) {
  std::vector<std::string> words;
  std::string word;
  for (char32_t c : base::utf8_to_chars(name)) {
    if (!is_word_char(c)) {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has an unspecified value, so it is cleared before the next word is
      // collected.
      word.clear();
      continue;
    }
    // Lower-casing can yield several characters, and each is folded after it, because the accent
    // table holds lower-case letters: "LICENÇA" becomes "licença", then "licenca", the spelling in
    // the junk list.
    for (char32_t lower : search::to_lower_full(c)) base::append_utf8(word, fold_accent(lower));
  }
  // The last word has no separator after it to trigger the push in the loop.
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

bool is_junk_name(std::string_view name) {
  const std::vector<std::string> words = name_words(name);
  // Needed before `front()` and `back()` below, which are undefined on an empty vector; a name
  // made of punctuation alone gets here.
  if (words.empty()) return false;
  for (const std::string& word : words) {
    if (is_one_of(word, junk_anywhere)) return true;
  }
  if (is_one_of(words.front(), junk_at_either_end) || is_one_of(words.back(), junk_at_either_end)) {
    return true;
  }
  std::string joined;
  for (const std::string& word : words) {
    if (!joined.empty()) joined += ' ';
    joined += word;
  }
  for (std::string_view phrase : junk_phrases) {
    if (joined.find(phrase) != std::string::npos) return true;
  }
  return false;
}

bool is_excluded_path(std::string_view path) {
  const std::string lower = search::lowercase_text(path);
  for (std::string_view folder : excluded_folders) {
    if (lower.find(folder) != std::string::npos) return true;
  }
  // The last dot may sit in a folder name: "c:\notes.md\tool" yields "md\tool", which equals no
  // listed extension, so the path is kept.
  const std::size_t dot = lower.rfind('.');
  if (dot == std::string::npos) return false;
  return is_one_of(std::string_view(lower).substr(dot + 1), document_extensions);
}

std::string expand_env_vars(std::string_view text, const EnvLookup& lookup) {
  if (text.find('%') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t open = text.find('%', pos);
    if (open == std::string_view::npos) break;
    out.append(text.substr(pos, open - pos));
    const std::size_t close = text.find('%', open + 1);
    if (close == std::string_view::npos) {
      // An opening "%" without a partner: the rest is copied as it stands, and no later reference
      // can exist.
      out.append(text.substr(open));
      return out;
    }
    const std::string_view name = text.substr(open + 1, close - open - 1);
    std::optional<std::string> value;
    // An empty name comes from "%%" and is never looked up, so both signs are copied below.
    if (!name.empty()) value = lookup(name);
    if (value) {
      out += *value;
    } else {
      out.append(text.substr(open, close - open + 1));
    }
    // Continuing after the closing "%" keeps it from opening another reference: with A set to 1,
    // "%A%B%" gives "1B%". An unset reference uses up both its signs too, so "%X%A%" without X
    // stays whole even when A is set.
    pos = close + 1;
  }
  if (pos < text.size()) out.append(text.substr(pos));
  return out;
}

std::string expand_env_vars(std::string_view text) {
  return expand_env_vars(text, [](std::string_view name) { return base::env_var(name); });
}

std::string parent_folder(std::string_view path) {
  while (!path.empty() && base::is_path_separator(path.back())) path.remove_suffix(1);
  // Trailing separators are gone by now, so "C:\Tools\" yields "C:\", while "C:\" itself shrinks
  // to "C:", has no separator left and yields an empty text.
  const std::size_t slash = path.find_last_of("\\/");
  if (slash == std::string_view::npos) return {};
  std::string_view parent = path.substr(0, slash);
  // Taken from the path before `parent` is stripped, so a root keeps the style it was written in:
  // "/app" gives "/".
  const char separator = path[slash];
  while (!parent.empty() && base::is_path_separator(parent.back())) parent.remove_suffix(1);
  // A root keeps its separator: "C:" alone would mean the drive's current folder.
  if (parent.empty() || (parent.size() == 2 && parent[1] == ':')) {
    return std::string(parent) + separator;
  }
  return std::string(parent);
}

}  // namespace tovima::index
