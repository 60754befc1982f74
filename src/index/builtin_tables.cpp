/*
 * Resolves fixed table rows against a description of the system and makes catalogue entries of
 * those that apply. builtin_system prepares the folders, the build and the file test;
 * builtin_entries then passes each row to builtin_entry, which checks the build, looks for
 * something to launch, and only then fills in the id and names. A row that fails either check is
 * dropped silently, so the result may be shorter than the table.
 */
#include "index/builtin_tables.h"

#include <utility>

#include "base/ascii.h"
#include "base/messages.h"
#include "base/windows_path.h"
#include "index/scan_rules.h"

namespace tovima::index {
namespace {

bool condition_holds(const BuiltinRow& row, std::uint32_t build) {
  switch (row.condition) {
    case BuildCondition::Always: return true;
    case BuildCondition::FromBuild: return build >= row.build;
    case BuildCondition::UpToBuild: return build <= row.build;
  }
  // Reached only by a value outside the enum; such a row is left out.
  return false;
}

// "ms-settings:display" is a URI; "C:..." would be a drive, hence a scheme of two or more.
bool is_uri(std::string_view target) {
  std::size_t colon = target.find(':');
  return colon != std::string_view::npos && colon >= 2;
}

// Console files have no program of their own: the shell opens them with mmc.
bool is_console_file(std::string_view path) {
  const std::optional<std::string_view> extension = base::path_extension(path);
  return extension && base::equals_ignoring_ascii_case(*extension, "msc");
}

// System32 is tried before the Windows folder, so a file present in both launches from System32.
// Without a file test only URI rows resolve. The row's args go into a FileLaunch alone; URIs and
// console files are launched by their target.
std::optional<model::Launch> row_launch(const BuiltinRow& row, const BuiltinSystem& system) {
  if (is_uri(row.target)) return model::ShellLaunch{std::string(row.target)};
  for (const std::string* folder : {&system.system32_folder, &system.windows_folder}) {
    std::string path = base::join_path(*folder, row.target);
    if (!system.file_exists || !system.file_exists(path)) continue;
    if (is_console_file(path)) return model::ShellLaunch{std::move(path)};
    // A program starts in System32 even when it was found in the Windows folder.
    return model::FileLaunch{std::move(path), std::string(row.args), system.system32_folder};
  }
  return std::nullopt;
}

}  // namespace

BuiltinSystem builtin_system(std::optional<std::string> system_root, std::uint32_t build,
                             FileExists file_exists) {
  BuiltinSystem system;
  system.windows_folder = base::windows_folder(system_root);
  // Needs windows_folder to be set already, since it is joined to it.
  system.system32_folder = base::join_path(system.windows_folder, "System32");
  system.build = build;
  system.file_exists = std::move(file_exists);
  return system;
}

std::optional<model::Entry> builtin_entry(const BuiltinRow& row, std::string_view prefix,
                                   std::string_view subtitle, model::SourceKind source,
                                   base::Language language, const BuiltinSystem& system) {
  if (!condition_holds(row, system.build)) return std::nullopt;
  std::optional<model::Launch> launch = row_launch(row, system);
  if (!launch) return std::nullopt;

  bool portuguese = base::ui_language(language) == base::Language::PtBr;
  model::Entry entry;
  // The key is the stored target, not the resolved path, so the id survives a move of the
  // Windows folder and is the same in both languages.
  std::string key = std::string(prefix) + ":" + std::string(row.target);
  // The arguments tell apart rows that share a program: "setting:control.exe|appwiz.cpl" and
  // "setting:control.exe|sysdm.cpl".
  if (!row.args.empty()) key += "|" + std::string(row.args);
  entry.id = item_id(key);
  entry.name = std::string(portuguese ? row.name_pt : row.name_en);
  entry.subtitle = std::string(subtitle);
  entry.kind = model::ItemKind::System;
  entry.launch = std::move(*launch);
  // One more than the row's own aliases, for its name in the other language, which thus stays
  // searchable.
  entry.aliases.reserve(row.aliases.size() + 1);
  entry.aliases.emplace_back(portuguese ? row.name_en : row.name_pt);
  for (std::string_view alias : row.aliases) entry.aliases.emplace_back(alias);
  entry.source = source;
  return entry;
}

std::vector<model::Entry> builtin_entries(const std::vector<BuiltinRow>& table, std::string_view prefix,
                                   std::string_view subtitle, model::SourceKind source,
                                   base::Language language, const BuiltinSystem& system) {
  std::vector<model::Entry> entries;
  entries.reserve(table.size());
  for (const BuiltinRow& row : table) {
    if (std::optional<model::Entry> entry =
            builtin_entry(row, prefix, subtitle, source, language, system)) {
      entries.push_back(std::move(*entry));
    }
  }
  return entries;
}

}  // namespace tovima::index
