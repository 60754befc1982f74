// Windows path rules on UTF-8 text, the same on every build so that the scanners' and the
// icon code's use of them is checked natively: which characters separate components, what
// a file's extension is, how a folder and a relative path join, and which Windows folder a
// "SystemRoot" value stands for. Pure functions; safe from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovima::base {

// Windows accepts both "\" and "/" between components.
constexpr bool is_path_separator(char c) { return c == '\\' || c == '/'; }

// The last component of the path, as it stands: without a drive prefix ("C:") and without
// trailing separators ("C:\Tools\" names "Tools"); empty for a root or an empty path.
std::string_view last_path_component(std::string_view path);

// The extension of the last component: the text after its last dot ("archive.tar.gz" ->
// "gz", "name." -> ""). Nothing when the component has no dot, when its only dot starts it
// (".profile" is a name, not an extension), or when it is "." or "..".
std::optional<std::string_view> path_extension(std::string_view path);

// The last component without its extension (Tool.exe -> Tool, .profile -> .profile); empty
// when the path ends in no name (a root, "." or "..").
std::string_view path_stem(std::string_view path);

// `relative` under `folder`, with one "\" between them unless the folder is empty or
// already ends in a separator.
std::string join_path(std::string_view folder, std::string_view relative);

// True for a path that starts at the root of a drive: an ASCII letter, ":" and a separator
// ("C:\Windows", "d:/"). "C:Windows" is relative to the drive's current folder.
bool is_absolute_drive_path(std::string_view path);

// Where Windows lives when the system does not say otherwise.
inline constexpr std::string_view default_windows_folder = "C:\\Windows";

// The Windows folder for a "SystemRoot" value: the value itself when it is an absolute
// drive path, "C:\Windows" when it is unset, empty or anything else (a relative value would
// make every tool path relative to the current folder).
std::string windows_folder(const std::optional<std::string>& system_root);

}  // namespace tovima::base
