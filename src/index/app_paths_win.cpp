// The registry walk behind scan_app_paths: each key, each program sub-key, two values.
#include <windows.h>

#include "index/app_paths.h"
#include "sys/registry.h"

namespace tovima::index {
namespace {

HKEY hive_root(RegistryHive hive) {
  return hive == RegistryHive::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

void scan_location(const AppPathsLocation& location, std::vector<model::Entry>& entries) {
  // The key paths name the 32-bit view explicitly (WOW6432Node), so the process's own
  // view is the right one for all four.
  const sys::UniqueHkey key = sys::open_registry_key(hive_root(location.hive), location.key);
  if (!key) return;
  for (std::string& name : sys::subkey_names(key.get())) {
    if (!is_program_key_name(name)) continue;
    const sys::UniqueHkey program_key = sys::open_registry_key(key.get(), name);
    if (!program_key) continue;
    AppPathsKey values;
    values.program = sys::read_string_value(program_key.get(), "");
    if (!values.program) continue;
    values.working_dir = sys::read_string_value(program_key.get(), "Path");
    values.name = std::move(name);
    if (std::optional<model::Entry> entry = app_paths_entry(values, path_exists)) {
      entries.push_back(std::move(*entry));
    }
  }
}

}  // namespace

std::vector<model::Entry> scan_app_paths(const std::vector<AppPathsLocation>& locations) {
  std::vector<model::Entry> entries;
  for (const AppPathsLocation& location : locations) scan_location(location, entries);
  return entries;
}

std::vector<model::Entry> scan_app_paths() { return scan_app_paths(app_paths_locations()); }

}  // namespace tovima::index
