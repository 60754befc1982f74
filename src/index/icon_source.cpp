/*
 * Picks what the extractors are asked for; the existence test is passed in, so the rule itself
 * touches no disk.
 */
#include "index/icon_source.h"

#include "base/windows_path.h"

namespace tovima::index {

std::string icon_source(std::string_view source, const std::optional<std::string>& system_root,
                        const FileExists& exists) {
  if (!source.starts_with("ms-settings:")) return std::string(source);
  const std::string settings_app = base::join_path(base::windows_folder(system_root),
                                                   "ImmersiveControlPanel\\SystemSettings.exe");
  return exists(settings_app) ? settings_app : std::string(source);
}

std::optional<std::string> source_extension(std::string_view source) {
  // make_icon_url uses this after extraction fails, to ask for the generic icon of the file type.
  const std::optional<std::string_view> extension = base::path_extension(source);
  if (!extension) return std::nullopt;
  // Copied out of the view, so the result may outlive `source`.
  return std::string(*extension);
}

}  // namespace tovima::index
