#include "index/icon_source.h"

namespace tovima::index {
namespace {

bool is_separator(char c) { return c == '\\' || c == '/'; }

}  // namespace

std::string icon_source(std::string_view source, const std::optional<std::string>& system_root,
                        const FileExists& exists) {
  if (!source.starts_with("ms-settings:")) return std::string(source);
  std::string settings_app = system_root.value_or("C:\\Windows");
  if (!settings_app.empty() && !is_separator(settings_app.back())) settings_app.push_back('\\');
  settings_app.append("ImmersiveControlPanel\\SystemSettings.exe");
  return exists(settings_app) ? settings_app : std::string(source);
}

std::optional<std::string> source_extension(std::string_view source) {
  // Trailing separators do not make an empty last component ("C:\Tools\" names "Tools").
  while (!source.empty() && is_separator(source.back())) source.remove_suffix(1);
  const std::size_t separator = source.find_last_of("\\/");
  const std::string_view name = separator == std::string_view::npos ? source : source.substr(separator + 1);
  if (name == "..") return std::nullopt;
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return std::string(name.substr(dot + 1));
}

}  // namespace tovima::index
