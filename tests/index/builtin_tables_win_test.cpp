// The built-in tables resolved against a real file system: a Windows folder of the test's
// own, and the system's own folders.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/env_var.h"
#include "base/messages.h"
#include "index/builtin_tables.h"
#include "index/scan_rules.h"
#include "support/temp_dir.h"

namespace tovima::index {
namespace {

const model::Entry* find_named(const std::vector<model::Entry>& entries, std::string_view name) {
  auto found =
      std::find_if(entries.begin(), entries.end(), [&](const model::Entry& e) { return e.name == name; });
  return found == entries.end() ? nullptr : &*found;
}

TEST(BuiltinTablesWinTest, ResolvesFilesInAWindowsFolderOnDisk) {
  test_support::TempDir windows;
  windows.write_file("System32\\taskmgr.exe", "MZ");
  windows.write_file("System32\\devmgmt.msc", "<xml/>");
  windows.write_file("explorer.exe", "MZ");
  const std::string root = windows.path().string();
  const BuiltinSystem system = builtin_system(root, 19045, path_exists);

  const std::vector<model::Entry> tools = builtin_entries(windows_tools_table(), "system", "",
                                                   model::SourceKind::System, base::Language::En, system);
  ASSERT_EQ(tools.size(), 4u);  // the three files and the Settings URI
  const model::Entry* task_manager = find_named(tools, "Task Manager");
  ASSERT_NE(task_manager, nullptr);
  EXPECT_EQ(task_manager->launch,
            model::Launch(model::FileLaunch{root + "\\System32\\taskmgr.exe", "", root + "\\System32"}));
  const model::Entry* explorer = find_named(tools, "File Explorer");
  ASSERT_NE(explorer, nullptr);
  EXPECT_EQ(explorer->launch, model::Launch(model::FileLaunch{root + "\\explorer.exe", "", root + "\\System32"}));
  const model::Entry* devices = find_named(tools, "Device Manager");
  ASSERT_NE(devices, nullptr);
  EXPECT_EQ(devices->launch, model::Launch(model::ShellLaunch{root + "\\System32\\devmgmt.msc"}));
  ASSERT_NE(find_named(tools, "Settings"), nullptr);
}

// Wine's folders hold taskmgr, cmd, PowerShell, control, explorer, msinfo32 and notepad in
// System32 and regedit only in the Windows folder; it has no console (".msc") files.
TEST(BuiltinTablesWinTest, ResolvesAgainstTheSystemFolders) {
  const std::optional<std::string> system_root = base::env_var("SystemRoot");
  ASSERT_TRUE(system_root);
  const std::string system32 = *system_root + "\\System32";
  const std::vector<model::Entry> tools = builtin_entries(windows_tools_table(), "system", "Windows tool",
                                                   model::SourceKind::System, base::Language::En);

  const model::Entry* task_manager = find_named(tools, "Task Manager");
  ASSERT_NE(task_manager, nullptr);
  EXPECT_EQ(task_manager->launch, model::Launch(model::FileLaunch{system32 + "\\taskmgr.exe", "", system32}));
  EXPECT_EQ(task_manager->id, item_id("system:taskmgr.exe"));
  EXPECT_EQ(task_manager->subtitle, "Windows tool");
  const model::Entry* regedit = find_named(tools, "Registry Editor");
  ASSERT_NE(regedit, nullptr);
  EXPECT_EQ(std::get<model::FileLaunch>(regedit->launch).path, *system_root + "\\regedit.exe");
  const model::Entry* powershell = find_named(tools, "Windows PowerShell");
  ASSERT_NE(powershell, nullptr);
  EXPECT_EQ(std::get<model::FileLaunch>(powershell->launch).path,
            system32 + "\\WindowsPowerShell\\v1.0\\powershell.exe");
  for (const model::Entry& entry : tools) {
    if (const auto* file = std::get_if<model::FileLaunch>(&entry.launch)) {
      EXPECT_TRUE(path_exists(file->path)) << file->path;
    }
  }
}

// The test prefix reports Windows 10 build 19045 (scripts/wine-prefix): the pages of
// Windows 10 from 1803 on, none of Windows 11's.
TEST(BuiltinTablesWinTest, SettingsPagesFollowTheSystemsBuild) {
  const std::vector<model::Entry> pages = builtin_entries(settings_pages_table(), "setting", "",
                                                   model::SourceKind::SettingsPages, base::Language::PtBr);
  EXPECT_NE(find_named(pages, "Aplicativos e recursos"), nullptr);  // up to build 21999
  EXPECT_EQ(find_named(pages, "Aplicativos instalados"), nullptr);  // from build 22000
  EXPECT_NE(find_named(pages, "Aplicativos de Inicializa\xC3\xA7\xC3\xA3o"), nullptr);  // from 17134
  const model::Entry* programs = find_named(pages, "Programas e Recursos");
  ASSERT_NE(programs, nullptr);
  EXPECT_EQ(std::get<model::FileLaunch>(programs->launch).args, "appwiz.cpl");
}

}  // namespace
}  // namespace tovima::index
