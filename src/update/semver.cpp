/*
 * Parses semantic versions and orders them by precedence. Parsing cuts the text from its right
 * end, first the build metadata, then the pre-release part, until exactly three numbers remain.
 * The comparison relies on what parsing has established: identifiers are not empty and numeric
 * ones have no leading zeros.
 */
#include "update/semver.h"

#include <algorithm>

namespace tovima::update {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_identifier_char(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// True for an empty text too, so callers have to rule that out separately.
bool all_digits(std::string_view text) { return std::all_of(text.begin(), text.end(), is_digit); }

// A numeric identifier: digits only, no leading zero unless it is "0", within 64 bits.
std::optional<std::uint64_t> parse_number(std::string_view text) {
  if (text.empty() || !all_digits(text)) return std::nullopt;
  if (text.size() > 1 && text.front() == '0') return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : text) {
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tests before multiplying, so `value` cannot wrap. At 1844674407370955161 a next digit 5
    // still fits and gives UINT64_MAX, while a 6 lowers the limit to 1844674407370955160 and is
    // refused.
    if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

// Keeps empty parts, so "1..2" gives three and an empty text gives one. That is how "1.0.0-" is
// refused: its single identifier is empty. The parts are views into `text`.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

bool valid_identifiers(const std::vector<std::string_view>& identifiers) {
  return std::all_of(identifiers.begin(), identifiers.end(), [](std::string_view id) {
    return !id.empty() && std::all_of(id.begin(), id.end(), is_identifier_char);
  });
}

std::strong_ordering compare_identifier(std::string_view a, std::string_view b) {
  const bool a_numeric = all_digits(a);
  const bool b_numeric = all_digits(b);
  if (a_numeric && b_numeric) {
    // Both valid numbers without leading zeros: the longer is the larger.
    if (a.size() != b.size()) return a.size() <=> b.size();
    // At equal length the order of the digits as text is their numeric order, so no conversion is
    // needed.
    return a.compare(b) <=> 0;
  }
  if (a_numeric != b_numeric) return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
  return a.compare(b) <=> 0;
}

}  // namespace

std::optional<SemanticVersion> parse_semantic_version(std::string_view text) {
  SemanticVersion version;
  // The "+" has to be handled before the "-", because build metadata may contain hyphens:
  // "1.0.0+a-b" has no pre-release part.
  if (const std::size_t plus = text.find('+'); plus != std::string_view::npos) {
    const std::string_view build = text.substr(plus + 1);
    if (!valid_identifiers(split(build, '.'))) return std::nullopt;
    version.build = std::string(build);
    text = text.substr(0, plus);
  }
  // Only the first hyphen separates; later ones belong to the identifiers, so "1.0.0-a-b" has the
  // one identifier "a-b".
  if (const std::size_t minus = text.find('-'); minus != std::string_view::npos) {
    const std::vector<std::string_view> identifiers = split(text.substr(minus + 1), '.');
    if (!valid_identifiers(identifiers)) return std::nullopt;
    for (const std::string_view id : identifiers) {
      // Applies to pre-release identifiers only: "1.0.0-01" is refused, but "1.0.0+01" is
      // accepted.
      if (all_digits(id) && !parse_number(id)) return std::nullopt;  // leading zero or too big
      version.prerelease.emplace_back(id);
    }
    text = text.substr(0, minus);
  }
  const std::vector<std::string_view> core = split(text, '.');
  if (core.size() != 3) return std::nullopt;
  const auto major = parse_number(core[0]);
  const auto minor = parse_number(core[1]);
  const auto patch = parse_number(core[2]);
  if (!major || !minor || !patch) return std::nullopt;
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

std::strong_ordering compare_versions(const SemanticVersion& a, const SemanticVersion& b) {
  if (const auto c = a.major <=> b.major; c != 0) return c;
  if (const auto c = a.minor <=> b.minor; c != 0) return c;
  if (const auto c = a.patch <=> b.patch; c != 0) return c;
  if (a.prerelease.empty() || b.prerelease.empty()) {
    if (a.prerelease.empty() && b.prerelease.empty()) return std::strong_ordering::equal;
    return a.prerelease.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  }
  const std::size_t common = std::min(a.prerelease.size(), b.prerelease.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (const auto c = compare_identifier(a.prerelease[i], b.prerelease[i]); c != 0) return c;
  }
  // Reached when all common identifiers are equal: "rc.1" against "rc.1.1" compares 2 with 3 and
  // comes first.
  return a.prerelease.size() <=> b.prerelease.size();
}

}  // namespace tovima::update
