// The trusted comment of a release's minisign signature: what the release's signer vouches
// for besides the package's bytes. scripts/package writes it in one fixed form,
//
//   tovima-release version:<version> file:<file name>
//
// for example "tovima-release version:1.0.2 file:tovima-1.0.2-setup.exe": the prefix, then
// the two fields in this order, each separated by one blank. The version is a semantic
// version and the file name is the package's own name as published (letters, digits, ".",
// "_", "+" and "-" only). Anything else, the comment minisign writes by default included,
// is refused.
//
// The release description itself is not signed, so whoever serves it could offer last
// year's signed package as "9.9.9" (a downgrade) or an old one again and again (a replay).
// Only a package whose verified comment names the offered version and the file downloaded
// is taken.
#pragma once

#include <string>
#include <string_view>

#include "update/update_error.h"

namespace tovima::update {

inline constexpr std::string_view release_comment_prefix = "tovima-release";

struct ReleaseComment {
  std::string version;
  std::string file;
};

base::Result<ReleaseComment> parse_release_comment(std::string_view text);

// The last segment of a URL's path, without the query: the name a package is published
// under ("tovima-1.0.2-setup.exe" for "/releases/tovima-1.0.2-setup.exe?x=1").
std::string_view published_file_name(std::string_view path_and_query);

// Nothing when `text` is a comment in the fixed form naming `version` and `file`; otherwise
// the error that says which of them differs.
UpdateStatus check_release_comment(std::string_view text, std::string_view version, std::string_view file);

}  // namespace tovima::update
