// Rules every scanner shares: the item identifier, the display name of a file, the
// junk-name filter, the target exclusion and environment-variable expansion.
//
// All texts are UTF-8. Pure functions of their arguments (the expansion overload without a
// lookup reads the process environment); safe from any thread.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovima::index {

// 16 lower-case hexadecimal digits of a 64-bit hash of the fully lower-cased key. The
// identifiers are stored in "index.bin", "usage.json" and the icon cache, so the hash
// must never change.
std::string item_id(std::string_view key);

// The last component of the path without its last extension, as it stands: Tool.exe ->
// Tool, archive.tar.gz -> archive.tar, .profile -> .profile; empty when the path ends in
// no name (a root, "." or ".."). Both "\" and "/" separate components.
std::string file_stem(std::string_view path);

// The stem of the path's last component (Tool.exe -> Tool, archive.tar.gz -> archive.tar,
// .profile -> .profile), trimmed of white space; empty when there is none. Both "\" and
// "/" separate components.
std::string file_display_name(std::string_view path);

// The lower-cased, accent-folded words of a name, split at everything that is neither a
// letter nor a digit.
std::vector<std::string> name_words(std::string_view name);

// True when a shortcut's name says it is documentation, a licence, an uninstaller, a web
// page or a product registration rather than a program to start.
bool is_junk_name(std::string_view name);

// True when a start target lives in an installer, recycle-bin, temporary or side-by-side
// folder, or is a document (judged by the extension of the whole path).
bool is_excluded_path(std::string_view path);

// The text without Unicode white space at either end.
std::string_view trim_white_space(std::string_view text);

// The folder that holds `path`: the path without its last component, keeping the separator
// of a root ("C:\app.exe" -> "C:\"); empty when there is none.
std::string parent_folder(std::string_view path);

// Looks up one environment variable; nothing when it is unset or its value is not valid
// Unicode.
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// Replaces every %NAME% whose variable is set with its value (not rescanned). References
// to unset variables, "%%" and a lone "%" stay as they are.
std::string expand_env_vars(std::string_view text, const EnvLookup& lookup);

// The same against the process environment.
std::string expand_env_vars(std::string_view text);

}  // namespace tovima::index
