// Programs registered under the registry's App Paths keys ("winword.exe" -> its path).
//
// The rules that turn one sub-key into an entry are portable and take the values read
// from it; the registry walk lives in app_paths_win.cpp and takes its keys as parameters
// so that tests can point it at keys of their own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/entry.h"
#include "index/path_exists.h"

namespace tovima::index {

enum class RegistryHive : std::uint8_t { LocalMachine, CurrentUser };

// One App Paths key: a hive and the path of the key under it.
struct AppPathsLocation {
  RegistryHive hive = RegistryHive::LocalMachine;
  std::string key;
};

// The four keys in scan order: machine then user, each native then 32-bit
// ("WOW6432Node"). Both views are read, so a program registered twice yields two
// entries; the merge removes the duplicate.
std::vector<AppPathsLocation> app_paths_locations();

// What one sub-key holds, as read from the registry.
struct AppPathsKey {
  std::string name;                        // "WINWORD.EXE"
  std::optional<std::string> program;      // default value, when it is a string
  std::optional<std::string> working_dir;  // "Path" value, when it is a string
};

// Only sub-keys named like a program ("x.exe", any letter case) register one.
bool is_program_key_name(std::string_view key_name);

// The key name without ".exe" (twice for "x.exe.exe"), in its stored letter case.
std::string program_stem(std::string_view key_name);

// "my_tool-x" -> "My Tool X": pieces split at "_", "-" and ".", each piece's first
// character upper-cased, joined with blanks.
std::string program_display_name(std::string_view stem);

// A path as written in a registry value: blanks trimmed, surrounding double quotes
// removed, environment variables expanded.
std::string clean_registry_path(std::string_view value);

// The entry one sub-key registers, or nothing when the key is not a usable program.
std::optional<model::Entry> app_paths_entry(const AppPathsKey& key, const FileExists& file_exists);

// The App Paths list from the four standard keys (Windows only).
std::vector<model::Entry> scan_app_paths();
// The same walk over the given keys; keys that cannot be opened are passed over.
std::vector<model::Entry> scan_app_paths(const std::vector<AppPathsLocation>& locations);

}  // namespace tovima::index
