/*
 * Checks how fixed rows of Windows tools and settings pages become entries for a given Windows
 * folder, build number and language. The fixture describes the installation with a set of file
 * paths, which tests fill before they build entries. A row first has to suit the build; its target
 * then decides the launch: a URI goes to the shell with no file needed, a console file goes to the
 * shell by its full path, and any other file is started directly with System32 as working folder.
 * Rows whose file is not found are left out.
 */
#include "index/builtin_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/messages.h"
#include "index/scan_rules.h"

namespace tovima::index {
namespace {

using base::Language;

// A made-up Windows installation: only the files a test adds exist.
class BuiltinTablesTest : public ::testing::Test {
 protected:
  // The name may include sub-folders, as the PowerShell path does. It must be spelled as in the
  // row's target, because the set compares exactly.
  void add_system32_file(const std::string& name) {
    files_.insert("C:\\Windows\\System32\\" + name);
  }
  void add_windows_file(const std::string& name) { files_.insert("C:\\Windows\\" + name); }

  // The file check captures the fixture and reads the set when it is called, so the result must
  // not outlive the test object. The default build is a Windows 10 one, which leaves out the row
  // meant for Windows 11.
  BuiltinSystem system(std::uint32_t build = 19045) const {
    return builtin_system(std::string("C:\\Windows"), build, [this](std::string_view path) {
      return files_.count(std::string(path)) > 0;
    });
  }

  // The subtitle is chosen here in the wanted language and handed in, whereas names and aliases
  // are picked from the row by the language argument.
  std::vector<model::Entry> tools(Language language) const {
    return builtin_entries(windows_tools_table(), "system",
                           base::message_text(base::MessageId::WindowsTool, language),
                           model::SourceKind::System, language, system());
  }

  // Returns the names in table order, for the rows that both suit the build and find their file.
  std::vector<std::string> settings_names(std::uint32_t build) const {
    std::vector<std::string> names;
    for (const model::Entry& entry :
         builtin_entries(settings_pages_table(), "setting", "", model::SourceKind::SettingsPages,
                         Language::En, system(build))) {
      names.push_back(entry.name);
    }
    return names;
  }

  // The name must be the English one of a row in the tools table. The reference points into the
  // table itself, not into a copy.
  static const BuiltinRow& tool_row(std::string_view name_en) {
    const auto& table = windows_tools_table();
    auto found = std::find_if(table.begin(), table.end(),
                              [&](const BuiltinRow& row) { return row.name_en == name_en; });
    EXPECT_NE(found, table.end()) << name_en;
    return *found;
  }

  // Gives nullopt when the row's file is in neither folder.
  std::optional<model::Entry> tool(std::string_view name_en) const {
    return builtin_entry(tool_row(name_en), "system", "", model::SourceKind::System, Language::En,
                         system());
  }

  std::set<std::string> files_;
};

// Compares whole names, so part of a longer name does not count.
bool contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(BuiltinTablesTest, TablesHoldEveryRow) {
  // The sizes are fixed on purpose: adding or removing a row means changing these numbers, and the
  // row positions used further down may shift too.
  EXPECT_EQ(windows_tools_table().size(), 17u);
  EXPECT_EQ(settings_pages_table().size(), 29u);
  for (const auto* table : {&windows_tools_table(), &settings_pages_table()}) {
    for (const BuiltinRow& row : *table) {
      SCOPED_TRACE(std::string(row.name_en));
      EXPECT_FALSE(row.name_pt.empty());
      EXPECT_FALSE(row.aliases.empty());
      // Holds in both directions: a row with a condition must give a build, and a row without one
      // must leave it at 0.
      EXPECT_EQ(row.build == 0, row.condition == BuildCondition::Always);
      for (std::string_view alias : row.aliases) {
        EXPECT_FALSE(alias.empty());
        EXPECT_EQ(alias.find(','), std::string_view::npos);
      }
    }
  }
  const auto& pages = settings_pages_table();
  // The first two rows are two names for one page and meet without gap or overlap: up to 21999 the
  // first applies, from 22000 the second, so no build shows both or neither.
  EXPECT_EQ(pages[0].condition, BuildCondition::UpToBuild);
  EXPECT_EQ(pages[0].build, 21999u);
  EXPECT_EQ(pages[1].condition, BuildCondition::FromBuild);
  EXPECT_EQ(pages[1].build, 22000u);
  EXPECT_EQ(pages[4].condition, BuildCondition::FromBuild);
  EXPECT_EQ(pages[4].build, 17134u);
  // Rows 0, 1 and 4 are checked above; a count of three proves that no other row depends on the
  // build.
  EXPECT_EQ(
      std::count_if(pages.begin(), pages.end(),
                    [](const BuiltinRow& row) { return row.condition != BuildCondition::Always; }),
      3);
}

TEST_F(BuiltinTablesTest, TaskManagerIsNamedInTheInterfaceLanguageWithTheSameId) {
  // With this the only file present, every other tool that needs a file drops out.
  add_system32_file("taskmgr.exe");
  std::vector<model::Entry> pt = tools(Language::PtBr);
  std::vector<model::Entry> en = tools(Language::En);
  ASSERT_EQ(pt.size(), 2u);  // Task Manager and the Settings URI
  ASSERT_EQ(en.size(), 2u);

  EXPECT_EQ(pt[0].name, "Gerenciador de Tarefas");
  // The name in the other language comes first, followed by the row's own aliases, so a search in
  // either language can match.
  EXPECT_EQ(pt[0].aliases,
            (std::vector<std::string>{"Task Manager", "task manager", "taskmgr", "processos"}));
  EXPECT_EQ(pt[0].subtitle, "Ferramenta do Windows");
  EXPECT_EQ(en[0].name, "Task Manager");
  EXPECT_EQ(en[0].aliases.front(), "Gerenciador de Tarefas");
  EXPECT_EQ(en[0].subtitle, "Windows tool");

  // The id comes from the target and not from the shown name, so switching the language keeps it.
  EXPECT_EQ(pt[0].id, en[0].id);
  // It uses the target as written in the table, not the resolved path, so it does not depend on
  // where Windows is installed.
  EXPECT_EQ(pt[0].id, item_id("system:taskmgr.exe"));
  EXPECT_EQ(pt[0].kind, model::ItemKind::System);
  EXPECT_EQ(pt[0].source, model::SourceKind::System);
  EXPECT_EQ(pt[0].launch,
            model::Launch(model::FileLaunch{"C:\\Windows\\System32\\taskmgr.exe", "", "C:\\Windows\\System32"}));
}

TEST_F(BuiltinTablesTest, EqualNamesStillGiveTheOtherLanguageAlias) {
  // No file has been added, so this row can give an entry only because its target needs none.
  std::optional<model::Entry> entry = builtin_entry(settings_pages_table()[8], "setting", "",
                                             model::SourceKind::SettingsPages, Language::PtBr, system());
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->name, "Windows Update");
  // The other language's name is added even when it equals the shown one; duplicates are not
  // removed. It is one of the seven aliases counted below.
  EXPECT_EQ(entry->aliases.front(), "Windows Update");
  EXPECT_EQ(entry->aliases.size(), 7u);
}

TEST_F(BuiltinTablesTest, SettingsPagesFollowTheWindowsBuild) {
  struct Case {
    const char* name;
    std::uint32_t build;
    bool apps_and_features;
    bool installed_apps;
    bool startup_apps;
  };
  // The rows sit on both sides of each limit: 21999 and 22000 for the renamed page, 17133 just
  // below 17134 for Startup apps. Build 0 meets the upper limit and no lower one, so an unknown
  // build is treated like an old Windows.
  const Case cases[] = {
      {"Windows 11", 22631, false, true, true},
      {"first Windows 11 build", 22000, false, true, true},
      {"last build before Windows 11", 21999, true, false, true},
      {"Windows 10 22H2", 19045, true, false, true},
      {"before Startup apps existed", 17133, true, false, false},
      {"unknown build", 0, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> names = settings_names(c.build);
    EXPECT_EQ(contains(names, "Apps & features"), c.apps_and_features);
    EXPECT_EQ(contains(names, "Installed apps"), c.installed_apps);
    EXPECT_EQ(contains(names, "Startup apps"), c.startup_apps);
  }
}

TEST_F(BuiltinTablesTest, ControlPanelPagesNeedControlExeAndKeyOnTheirArguments) {
  // 28 rows apply to this build; five of them start control.exe.
  EXPECT_EQ(settings_names(19045).size(), 23u);
  // This single file brings all five rows back.
  add_system32_file("control.exe");
  std::vector<model::Entry> pages =
      builtin_entries(settings_pages_table(), "setting", "", model::SourceKind::SettingsPages,
                      Language::En, system(19045));
  ASSERT_EQ(pages.size(), 28u);
  auto programs = std::find_if(pages.begin(), pages.end(),
                               [](const model::Entry& e) { return e.name == "Programs and Features"; });
  ASSERT_NE(programs, pages.end());
  // The arguments follow the program after a bar. Without them, all rows that start control.exe
  // would share one id; Task Manager has no arguments and so its id has no bar.
  EXPECT_EQ(programs->id, item_id("setting:control.exe|appwiz.cpl"));
  EXPECT_EQ(programs->launch, model::Launch(model::FileLaunch{"C:\\Windows\\System32\\control.exe", "appwiz.cpl",
                                                "C:\\Windows\\System32"}));
  EXPECT_EQ(programs->source, model::SourceKind::SettingsPages);
}

TEST_F(BuiltinTablesTest, ToolFilesResolveInSystem32ThenTheWindowsFolder) {
  // Present only in the Windows folder, so it is found on the second try.
  add_windows_file("explorer.exe");
  add_windows_file("regedit.exe");
  // Present in both folders, which shows that System32 wins.
  add_system32_file("regedit.exe");
  std::optional<model::Entry> explorer = tool("File Explorer");
  ASSERT_TRUE(explorer);
  // The working folder stays System32 even though the program itself was found one level up.
  EXPECT_EQ(explorer->launch,
            model::Launch(model::FileLaunch{"C:\\Windows\\explorer.exe", "", "C:\\Windows\\System32"}));
  std::optional<model::Entry> regedit = tool("Registry Editor");
  ASSERT_TRUE(regedit);
  EXPECT_EQ(std::get<model::FileLaunch>(regedit->launch).path, "C:\\Windows\\System32\\regedit.exe");
  EXPECT_FALSE(tool("Resource Monitor")) << "a missing file leaves the row out";
}

TEST_F(BuiltinTablesTest, ConsoleFilesStartThroughTheShell) {
  add_system32_file("devmgmt.msc");
  add_system32_file("services.msc");
  // Placed outside System32 to show that console files are looked up in the same two folders as
  // programs.
  add_windows_file("eventvwr.msc");
  add_system32_file("diskmgmt.msc");
  add_system32_file("WindowsPowerShell\\v1.0\\powershell.exe");
  struct Case {
    const char* name;
    model::Launch launch;
  };
  // A console file is a document that Windows opens with its registered program, so it cannot be
  // started directly like an executable. PowerShell is the contrast: an ordinary program in a
  // sub-folder. Comparing the whole variant checks the kind of launch as well as its contents.
  const Case cases[] = {
      {"Device Manager", model::ShellLaunch{"C:\\Windows\\System32\\devmgmt.msc"}},
      {"Services", model::ShellLaunch{"C:\\Windows\\System32\\services.msc"}},
      {"Event Viewer", model::ShellLaunch{"C:\\Windows\\eventvwr.msc"}},
      {"Disk Management", model::ShellLaunch{"C:\\Windows\\System32\\diskmgmt.msc"}},
      {"Windows PowerShell",
       model::FileLaunch{"C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\powershell.exe", "",
                  "C:\\Windows\\System32"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<model::Entry> entry = tool(c.name);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->launch, c.launch);
  }
}

TEST_F(BuiltinTablesTest, TargetKindFollowsTheFirstColonAndTheExtension) {
  // Nothing is added for the two URI rows below, so they would give no entry if they were taken
  // for files.
  add_system32_file("Tools\\Console.MSC");
  add_system32_file("Tools\\.msc");
  add_system32_file("Tools.msc\\tool");
  struct Case {
    const char* name;
    std::string target;
    model::Launch launch;
  };
  // In "ms:x.exe" the colon at 2 outweighs the program extension. In "Tools.msc\tool" only the
  // last part, "tool", is examined, so the folder's ending does not matter; and ".msc" alone
  // counts as a name without an extension, which makes it a direct launch.
  const Case cases[] = {
      {"settings scheme is a URI (colon at 11)", "ms-settings:", model::ShellLaunch{"ms-settings:"}},
      {"colon at 2 is a URI", "ms:x.exe", model::ShellLaunch{"ms:x.exe"}},
      {"extension in any case", "Tools\\Console.MSC",
       model::ShellLaunch{"C:\\Windows\\System32\\Tools\\Console.MSC"}},
      {"a name that is only an extension", "Tools\\.msc",
       model::FileLaunch{"C:\\Windows\\System32\\Tools\\.msc", "", "C:\\Windows\\System32"}},
      {"only the file name's extension counts", "Tools.msc\\tool",
       model::FileLaunch{"C:\\Windows\\System32\\Tools.msc\\tool", "", "C:\\Windows\\System32"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An unconditional row, so the target alone decides the outcome.
    BuiltinRow row{BuildCondition::Always, 0, "Ferramenta", "Tool", c.target, "", {"tool"}};
    std::optional<model::Entry> entry =
        builtin_entry(row, "system", "", model::SourceKind::System, Language::En, system());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->launch, c.launch);
    // The id has the same form for URIs and files, with the target's letter case kept.
    EXPECT_EQ(entry->id, item_id("system:" + c.target));
  }
}

TEST_F(BuiltinTablesTest, ColonAtPositionOneIsNotAUri) {
  // A single letter before the colon is a drive, not a scheme. With no file added the row gives
  // nothing, which proves it was looked up as a file: a URI would have passed.
  BuiltinRow row{BuildCondition::Always, 0, "Ferramenta", "Tool", "c:tool.exe", "", {"tool"}};
  EXPECT_FALSE(builtin_entry(row, "system", "", model::SourceKind::System, Language::En, system()));
  // The made-up system simply joins the target to the System32 folder, so this odd path is the one
  // that gets looked up.
  add_system32_file("c:tool.exe");
  std::optional<model::Entry> entry =
      builtin_entry(row, "system", "", model::SourceKind::System, Language::En, system());
  ASSERT_TRUE(entry);
  EXPECT_TRUE(std::holds_alternative<model::FileLaunch>(entry->launch));
}

TEST(BuiltinSystemTest, FoldersComeFromSystemRoot) {
  struct Case {
    const char* name;
    std::optional<std::string> system_root;
    std::string windows;
    std::string system32;
  };
  // The Windows folder is kept as given, even with a trailing separator, while the System32 path
  // gets no second one: "D:\Win\" leads to "D:\Win\System32".
  const Case cases[] = {
      {"unset falls back to C:\\Windows", std::nullopt, "C:\\Windows", "C:\\Windows\\System32"},
      {"another drive", std::string("D:\\WINNT"), "D:\\WINNT", "D:\\WINNT\\System32"},
      {"trailing separator", std::string("D:\\Win\\"), "D:\\Win\\", "D:\\Win\\System32"},
      // Tools found (and later started) relative to the current folder would be whatever
      // lies there: an unusable value means the usual folder.
      {"empty falls back to C:\\Windows", std::string(), "C:\\Windows", "C:\\Windows\\System32"},
      {"relative falls back to C:\\Windows", std::string("Windows"), "C:\\Windows",
       "C:\\Windows\\System32"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The file check is null, so working out the folders must not call it. The build plays no part
    // here either.
    BuiltinSystem system = builtin_system(c.system_root, 0, nullptr);
    EXPECT_EQ(system.windows_folder, c.windows);
    EXPECT_EQ(system.system32_folder, c.system32);
  }
}

}  // namespace
}  // namespace tovima::index
