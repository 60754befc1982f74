/*
 * Reads a signature's trusted comment strictly and compares the version and file name in it with
 * what the release description offered. The check parses first, so a malformed comment is reported
 * as malformed and not as a mismatch. Nothing is kept between calls, and each refusal is returned
 * as a text for the caller.
 */
#include "update/release_comment.h"

#include <algorithm>

#include "update/semver.h"

namespace tovima::update {
namespace {

constexpr std::string_view version_key = "version:";
constexpr std::string_view file_key = "file:";

// What the release's file names are made of; no separators, so the name cannot lead out of
// a folder, and no blanks, so the comment splits unambiguously.
bool is_file_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '+' || c == '-';
}

// The two dot names consist of allowed characters, so they have to be excluded by name; an empty
// name would pass `all_of`.
bool is_file_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && std::all_of(name.begin(), name.end(), is_file_name_char);
}

// The comment quoted in an error, cut short: it comes from outside.
std::string quoted(std::string_view text) {
  constexpr std::size_t shown = 120;
  std::string out = "\"" + std::string(text.substr(0, shown));
  if (text.size() > shown) out += "...";
  return out + "\"";
}

base::Failure<std::string> not_in_form(std::string_view text) {
  return base::fail("the signature's trusted comment " + quoted(text) + " is not of the form \"" +
                    std::string(release_comment_prefix) + " version:<version> file:<file name>\"");
}

}  // namespace

base::Result<ReleaseComment> parse_release_comment(std::string_view text) {
  // Exactly three fields separated by single blanks.
  const std::size_t first = text.find(' ');
  if (first == std::string_view::npos) return not_in_form(text);
  const std::size_t second = text.find(' ', first + 1);
  // A third blank is refused instead of becoming part of the file name. Two blanks in a row fail
  // here as well, since they make one blank too many.
  if (second == std::string_view::npos || text.find(' ', second + 1) != std::string_view::npos) {
    return not_in_form(text);
  }
  const std::string_view prefix = text.substr(0, first);
  // For "tovima-release version:1.0.2 file:a.exe" the blanks are at 14 and 28, so this takes 28 -
  // 14 - 1 = 13 characters, "version:1.0.2".
  const std::string_view version = text.substr(first + 1, second - first - 1);
  const std::string_view file = text.substr(second + 1);
  // `substr` shortens its count at the end of the text, so a field shorter than its key merely
  // compares unequal. Once both keys match, cutting them off below cannot start past the end.
  if (prefix != release_comment_prefix || version.substr(0, version_key.size()) != version_key ||
      file.substr(0, file_key.size()) != file_key) {
    return not_in_form(text);
  }
  ReleaseComment comment{std::string(version.substr(version_key.size())), std::string(file.substr(file_key.size()))};
  if (!parse_semantic_version(comment.version) || !is_file_name(comment.file)) return not_in_form(text);
  return comment;
}

std::string_view published_file_name(std::string_view path_and_query) {
  // The query goes first, so that a slash inside it is not taken for a path separator:
  // "/a/b.exe?x=/c" gives "b.exe". The result is a view into the argument.
  const std::string_view path = path_and_query.substr(0, path_and_query.find('?'));
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

UpdateStatus check_release_comment(std::string_view text, std::string_view version, std::string_view file) {
  const base::Result<ReleaseComment> parsed = parse_release_comment(text);
  if (!parsed) return parsed.error();
  const ReleaseComment& comment = parsed.value();
  // Compared as text, so build metadata counts here: "1.0.2+a" does not match "1.0.2", although
  // `compare_versions` ranks them equal.
  if (comment.version != version) {
    return "the package is signed as version " + comment.version + ", but the release description offers " +
           std::string(version);
  }
  if (comment.file != file) {
    return "the package is signed as " + comment.file + ", but the release description names " + quoted(file);
  }
  return std::nullopt;
}

}  // namespace tovima::update
