// The printed forms of the diagnostic report: quoted texts, start data, text lists and the
// sample-search line. Portable and pure, so the exact bytes are tested natively.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/entry.h"

namespace tovima::app {

// The text between double quotes; backslash and double quote get a backslash, tab, CR, LF
// and NUL print as \t \r \n \0, and other control or invisible characters (format
// characters, separators other than the blank, private use) as \u{hex}. Ill-formed UTF-8
// prints as U+FFFD.
std::string quoted_text(std::string_view text);

// [ "a", "b" ] without the inner blanks: ["a", "b"]; [] when empty.
std::string quoted_list(const std::vector<std::string>& texts);

// File { path: "...", args: "...", work_dir: "..." } or Shell { target: "..." }.
std::string launch_text(const model::Launch& launch);

// What the item starts: the File path or the Shell target (also its icon source).
const std::string& launch_target(const model::Launch& launch);

// StartMenu, Store, AppPaths, System or SettingsPages.
const char* source_kind_name(model::SourceKind kind);

// "busca " + the query padded to 12 characters + the microseconds right-aligned in 6 + "us  "
// + the quoted list of the names (the caller passes at most three).
std::string sample_search_line(std::string_view query, std::uint64_t micros,
                               const std::vector<std::string>& names);

}  // namespace tovima::app
