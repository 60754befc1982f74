// Known folders and the temporary folder. Windows build only.
#pragma once

#include <windows.h>

#include <shlobj.h>

#include <filesystem>
#include <optional>

namespace tovima::sys {

// SHGetKnownFolderPath(id, no flags, no token); nothing when it fails. The buffer the call
// hands back is freed whether or not it succeeded.
std::optional<std::filesystem::path> known_folder(REFKNOWNFOLDERID id);

// The system's temporary folder, from GetTempPath2W where Windows has it, else GetTempPathW.
std::filesystem::path temp_folder();

}  // namespace tovima::sys
