/*
 * Turns shortcut text into a modifier mask plus one canonical key name, and back, and maps key
 * names to Windows codes. Parsing splits the text at the plus signs, matches the parts before the
 * last against kModifiers and gives the last to canonical_key. Writing walks the same modifier
 * table, so the table's order fixes the order of the output. The functions share constant tables
 * and keep no state.
 */
#include "desktop/framework/shortcut.h"

#include <array>
#include <vector>

#include "base/ascii.h"

namespace tovima::desktop {
namespace {

constexpr std::array<std::pair<std::string_view, Modifier>, 4> kModifiers{{
    {"Ctrl", kCtrl},
    {"Alt", kAlt},
    {"Shift", kShift},
    {"Super", kSuper},
}};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

// "F" followed by 1 to 99 without a leading zero; returns the number or 0.
int function_key_number(std::string_view name) {
  // The length limit caps the result at 99; "F24" gives 2, then 2 * 10 + 4 = 24.
  if (name.size() < 2 || name.size() > 3 || (name[0] != 'F' && name[0] != 'f')) return 0;
  if (name[1] == '0') return 0;
  int number = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
  }
  return number;
}

// The canonical name of a main key, or nothing.
std::optional<std::string> canonical_key(std::string_view name) {
  // A lone "F" is settled here as a letter and does not reach the function key test.
  if (name.size() == 1) {
    const char c = name[0];
    if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 'A'));
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return std::string(1, c);
    return std::nullopt;
  }
  if (const int number = function_key_number(name); number > 0) {
    return "F" + std::to_string(number);
  }
  for (const NamedKey& key : named_keys) {
    if (base::equals_ignoring_ascii_case(key.name, name)) return std::string(key.name);
  }
  return std::nullopt;
}

}  // namespace

std::optional<Shortcut> parse_shortcut(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t plus = text.find('+', start);
    parts.push_back(trim_blanks(text.substr(start, plus == std::string_view::npos ? plus : plus - start)));
    if (plus == std::string_view::npos) break;
    start = plus + 1;
  }

  Shortcut shortcut;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    if (part.empty()) return std::nullopt;
    const bool last = i + 1 == parts.size();
    if (!last) {
      std::uint8_t bit = 0;
      for (const auto& [name, modifier] : kModifiers) {
        if (base::equals_ignoring_ascii_case(name, part)) bit = modifier;
      }
      // bit stays 0 for a part that is no modifier, so "A+B" fails here, as does the repeat in
      // "Ctrl+Ctrl+K".
      if (bit == 0 || (shortcut.modifiers & bit) != 0) return std::nullopt;
      shortcut.modifiers |= bit;
      continue;
    }
    // A modifier in last place, as in "Ctrl+Shift", is no key name and fails; a key without
    // modifiers is accepted.
    std::optional<std::string> key = canonical_key(part);
    if (!key) return std::nullopt;
    shortcut.key = std::move(*key);
  }
  return shortcut;
}

std::string shortcut_text(const Shortcut& shortcut) {
  std::string text;
  for (const auto& [name, modifier] : kModifiers) {
    if ((shortcut.modifiers & modifier) != 0) {
      text += name;
      text += '+';
    }
  }
  return text + shortcut.key;
}

// Expects the spelling parse_shortcut stores: "K" gives 0x4B, its ASCII code, while "k" and
// "space" give 0.
std::uint32_t virtual_key_code(std::string_view key) {
  if (key.size() == 1) {
    const char c = key[0];
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<std::uint32_t>(c);
    return 0;
  }
  if (const int number = function_key_number(key); number > 0) {
    // VK_F1 is 0x70 and the codes run on to VK_F24; there are none beyond.
    return number <= 24 ? 0x70 + static_cast<std::uint32_t>(number - 1) : 0;
  }
  for (const NamedKey& named : named_keys) {
    if (named.name == key) return named.vk;
  }
  return 0;
}

}  // namespace tovima::desktop
