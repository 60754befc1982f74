// What the icon code asks the shell for, given an item's icon source (the path of a File
// launch or the target of a Shell launch). Portable rules; the shell calls are elsewhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "index/path_exists.h"

namespace tovima::index {

// Settings pages ("ms-settings:...") have no icon of their own: they take the Settings
// app's, "ImmersiveControlPanel\SystemSettings.exe" under the Windows folder
// (base::windows_folder of SystemRoot), when that file exists. Any other source, or a
// missing file, leaves the source as it is.
std::string icon_source(std::string_view source, const std::optional<std::string>& system_root,
                        const FileExists& exists);

// The extension of the source's last path component (base::path_extension).
std::optional<std::string> source_extension(std::string_view source);

}  // namespace tovima::index
