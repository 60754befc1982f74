/*
 * Splits and joins Windows paths as text, without touching the file system. last_path_component
 * does the cutting, and path_extension and path_stem build on it, so drive prefixes and trailing
 * separators are handled in one place. The views returned point into the caller's text, which must
 * outlive them; join_path and windows_folder return strings of their own.
 */
#include "base/windows_path.h"

namespace tovima::base {
namespace {

bool is_ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool has_drive_prefix(std::string_view path) {
  return path.size() >= 2 && path[1] == ':' && is_ascii_letter(path[0]);
}

}  // namespace

std::string_view last_path_component(std::string_view path) {
  // Removed first because a drive prefix need not be followed by a separator: "C:Tool.exe" names
  // "Tool.exe" and "C:" names nothing.
  if (has_drive_prefix(path)) path.remove_prefix(2);
  while (!path.empty() && is_path_separator(path.back())) path.remove_suffix(1);
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

std::optional<std::string_view> path_extension(std::string_view path) {
  const std::string_view name = last_path_component(path);
  // Without this test ".." would count as a name with an empty extension, its last dot being at
  // index 1.
  if (name == "." || name == "..") return std::nullopt;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return name.substr(dot + 1);
}

std::string_view path_stem(std::string_view path) {
  const std::string_view name = last_path_component(path);
  if (name == "." || name == "..") return {};
  const std::optional<std::string_view> extension = path_extension(name);
  // The 1 is the dot: "Tool.exe" has 8 characters, and taking off 3 and 1 leaves "Tool". An empty
  // extension still costs the name its dot.
  return extension ? name.substr(0, name.size() - extension->size() - 1) : name;
}

std::string join_path(std::string_view folder, std::string_view relative) {
  std::string joined(folder);
  if (!joined.empty() && !is_path_separator(joined.back())) joined += '\\';
  joined += relative;
  return joined;
}

bool is_absolute_drive_path(std::string_view path) {
  return has_drive_prefix(path) && path.size() >= 3 && is_path_separator(path[2]);
}

std::string windows_folder(const std::optional<std::string>& system_root) {
  if (system_root && is_absolute_drive_path(*system_root)) return *system_root;
  return std::string(default_windows_folder);
}

}  // namespace tovima::base
