// Semantic versions (semver.org 2.0.0) as the update check compares them: the release
// description's "version" against the program's own.
//
// Precedence: major, minor and patch numerically; a version with a pre-release part
// ("1.2.0-rc.1") comes before the same version without one; pre-release identifiers compare
// one by one, numeric ones numerically and below alphanumeric ones, which compare as ASCII;
// a shorter list of equal identifiers comes first. Build metadata ("+...") is read and
// ignored for precedence.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovima::update {

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::vector<std::string> prerelease;  // the dot-separated identifiers after "-"
  std::string build;                    // after "+", without the sign
};

// The version written in `text` exactly by the grammar: no leading "v", no blanks, no
// leading zeros in numbers, numbers within 64 bits, no empty identifiers. Nothing otherwise.
std::optional<SemanticVersion> parse_semantic_version(std::string_view text);

// Precedence as described above (equal when only the build metadata differs).
std::strong_ordering compare_versions(const SemanticVersion& a, const SemanticVersion& b);

}  // namespace tovima::update
