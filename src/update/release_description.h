// The release description ("latest.json") that the update endpoint serves, read strictly.
//
//   { "version": "1.0.2", "notes": "...", "pub_date": "2026-12-17T12:00:00Z",
//     "platforms": { "windows-x86_64": { "url": "https://...", "signature": "..." } } }
//
// Rules: the text is at most max_release_description_bytes of strict JSON (no repeated
// keys); "version" is required and is a semantic version; "notes" and "pub_date" are
// optional texts. The package is the "windows-x86_64" entry of "platforms" when that key is
// present (its absence there is an error: the release has nothing for this program); a
// description without "platforms" names the package with its own top-level "url" and
// "signature". The package's "url" must be an https address and its "signature" is the
// base64 of the package's minisign signature file. Other keys are ignored, so later
// releases may add some.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "update/https_url.h"
#include "update/update_error.h"

namespace tovima::update {

inline constexpr std::size_t max_release_description_bytes = 1024 * 1024;
inline constexpr std::string_view windows_platform_key = "windows-x86_64";

struct ReleaseDescription {
  std::string version;
  std::string notes;
  std::string pub_date;
  HttpsUrl url;           // the package for our platform
  std::string signature;  // base64 of its ".minisig" file, as published
};

base::Result<ReleaseDescription> parse_release_description(std::string_view text,
                                                           std::string_view platform = windows_platform_key);

}  // namespace tovima::update
