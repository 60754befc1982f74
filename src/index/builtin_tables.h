// The two built-in tables (Windows tools and Settings pages) and how a row becomes a
// catalogue entry.
//
// The row logic takes the system facts it depends on (the Windows and System32 folders,
// the build number, a file-exists test) as values, so the tables are checked on any
// platform; the overload without them reads the real system (Windows only).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/language.h"
#include "model/entry.h"
#include "index/path_exists.h"

namespace tovima::index {

enum class BuildCondition : std::uint8_t { Always, FromBuild, UpToBuild };

// One fixed row of a built-in table.
struct BuiltinRow {
  BuildCondition condition = BuildCondition::Always;
  std::uint32_t build = 0;  // 0 when the condition is Always
  std::string_view name_pt;
  std::string_view name_en;
  // A URI ("ms-settings:display") or a file relative to the System32 or Windows folder.
  std::string_view target;
  std::string_view args;
  std::vector<std::string_view> aliases;
};

// 17 Windows tools: prefix "system", source System.
const std::vector<BuiltinRow>& windows_tools_table();
// 29 Settings pages: prefix "setting", source SettingsPages.
const std::vector<BuiltinRow>& settings_pages_table();

// What a row needs to know about the system it is resolved on.
struct BuiltinSystem {
  std::string windows_folder;
  std::string system32_folder;
  std::uint32_t build = 0;  // 0 when unknown: every "from build" row fails
  FileExists file_exists;
};

// The folders for a "SystemRoot" value (base::windows_folder: "C:\Windows" when it is
// unset, empty or not an absolute drive path).
BuiltinSystem builtin_system(std::optional<std::string> system_root, std::uint32_t build,
                             FileExists file_exists);

// One row as an entry, or nothing when its build condition fails or its file is missing.
// language is the setting (auto, pt-br or en); it is resolved for the row.
std::optional<model::Entry> builtin_entry(const BuiltinRow& row, std::string_view prefix,
                                   std::string_view subtitle, model::SourceKind source,
                                   base::Language language, const BuiltinSystem& system);

std::vector<model::Entry> builtin_entries(const std::vector<BuiltinRow>& table, std::string_view prefix,
                                   std::string_view subtitle, model::SourceKind source,
                                   base::Language language, const BuiltinSystem& system);

// Against the real system: "SystemRoot", the Windows build read once for the table, and
// the real file system (Windows only).
std::vector<model::Entry> builtin_entries(const std::vector<BuiltinRow>& table, std::string_view prefix,
                                   std::string_view subtitle, model::SourceKind source,
                                   base::Language language);

}  // namespace tovima::index
