// The per-user data folder: "Tovima" under the local application-data folder, or under the
// system temporary folder when that cannot be resolved. Created when missing.
//
// Worked out afresh at every call (nothing cached); safe from any thread. Callers append
// their own names: "settings.json", "usage.json", "index.bin", "icons", "probe".
#pragma once

#include <filesystem>

namespace tovima::base {

inline constexpr const char* data_folder_name = "Tovima";

std::filesystem::path data_dir();

// "Tovima" under `base`, created with any missing parent; a failure to create it is
// ignored (the readers then find no files and the writers fail quietly).
std::filesystem::path data_dir_under(const std::filesystem::path& base);

}  // namespace tovima::base
