// The App Paths walk against real registry keys: keys of the test's own under HKCU (so
// tests can run side by side), and once against the system's keys.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "base/env_var.h"
#include "index/app_paths.h"
#include "index/scan_rules.h"
#include "support/registry_sandbox.h"
#include "support/temp_dir.h"
#include "sys/registry.h"

namespace tovima::index {
namespace {

// Unlike the tests with a made-up file system, these pass no file check to the scan, so each
// program must be a real file on disk. Every test but the system one scans only keys it wrote
// itself.
class AppPathsWinTest : public ::testing::Test {
 protected:
  // Registers a program under the sandbox's App Paths key.
  void register_program(std::string_view key_name, std::string_view program, DWORD type = REG_SZ) {
    // The empty value name addresses the key's default value, where App Paths keeps the program. A
    // failed assertion here leaves only this helper; the test body goes on.
    ASSERT_TRUE(sys::write_string_value(test_support::RegistrySandbox::root(),
                                        program_key(key_name), "", program, type));
  }
  void set_path_value(std::string_view key_name, std::string_view path) {
    ASSERT_TRUE(sys::write_string_value(test_support::RegistrySandbox::root(),
                                        program_key(key_name), "Path", path));
  }
  // Two bytes of content are enough, since the tests look the file up and do not start it.
  std::string make_program(std::string_view relative) {
    return files_.write_file(relative, "MZ").string();
  }
  std::string program_key(std::string_view key_name) const {
    return sandbox_.path("App Paths\\" + std::string(key_name));
  }
  AppPathsLocation location() const {
    return {RegistryHive::CurrentUser, sandbox_.path("App Paths")};
  }

  // Looks an entry up by its first alias, the key name without its extension, so tests need not
  // rely on the order of sub-keys. The result points into the given vector and is null when
  // nothing matches.
  static const model::Entry* find(const std::vector<model::Entry>& entries, std::string_view alias) {
    auto found = std::find_if(entries.begin(), entries.end(), [&](const model::Entry& entry) {
      // Tests for an empty list first, as reading element 0 of one would be undefined.
      return !entry.aliases.empty() && entry.aliases[0] == alias;
    });
    return found == entries.end() ? nullptr : &*found;
  }

  test_support::RegistrySandbox sandbox_;
  test_support::TempDir files_;
};

TEST_F(AppPathsWinTest, ReadsProgramsFromTheGivenKey) {
  const std::string word = make_program("Office\\WINWORD.EXE");
  const std::string tool = make_program("Quoted Folder\\my_tool-x.exe");
  register_program("WINWORD.EXE", word);
  // Blanks and quotes are stored with the value, yet the subtitle expected below is the bare path.
  register_program("my_tool-x.exe", "  \"" + tool + "\"  ");

  const std::vector<model::Entry> entries = scan_app_paths({location()});
  ASSERT_EQ(entries.size(), 2u);
  const model::Entry* word_entry = find(entries, "WINWORD");
  ASSERT_NE(word_entry, nullptr);
  EXPECT_EQ(word_entry->name, "WINWORD");
  EXPECT_EQ(word_entry->id, item_id(word + "|"));
  EXPECT_EQ(word_entry->launch,
            model::Launch(model::FileLaunch{word, "", std::filesystem::path(word).parent_path().string()}));
  const model::Entry* tool_entry = find(entries, "my_tool-x");
  ASSERT_NE(tool_entry, nullptr);
  EXPECT_EQ(tool_entry->name, "My Tool X");
  EXPECT_EQ(tool_entry->subtitle, tool);
}

TEST_F(AppPathsWinTest, ExpandsVariablesInTheProgramValue) {
  const std::optional<std::string> system_root = base::env_var("SystemRoot");
  ASSERT_TRUE(system_root);
  // The value type must be REG_EXPAND_SZ, which marks a string with variables still to be
  // expanded; the helper's default is plain REG_SZ.
  register_program("notepad.exe", "%SystemRoot%\\notepad.exe", REG_EXPAND_SZ);
  const std::vector<model::Entry> entries = scan_app_paths({location()});
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].subtitle, *system_root + "\\notepad.exe");
}

TEST_F(AppPathsWinTest, SkipsKeysWithoutAProgramFile) {
  // This file exists, so the key "tool.txt" can be passed over only for its name.
  const std::string tool = make_program("tool.exe");
  register_program("missing.exe", files_.path().string() + "\\missing.exe");
  register_program("tool.txt", tool);
  // Text after an embedded NUL makes the value name no file, even though the part before
  // it does.
  register_program("cut.exe", tool + std::string(1, '\0') + "junk");
  // Here the default value is present but is a number, not a string.
  ASSERT_TRUE(sys::write_dword_value(test_support::RegistrySandbox::root(),
                                     program_key("number.exe"), "", 1));
  // This key has a Path value and no default value, so it names no program.
  ASSERT_TRUE(sys::write_string_value(test_support::RegistrySandbox::root(),
                                      program_key("nodefault.exe"), "Path",
                                      files_.path().string()));
  // All five keys are judged together; an entry from any one of them fails the test.
  EXPECT_TRUE(scan_app_paths({location()}).empty());
}

TEST_F(AppPathsWinTest, AnEmptyPathValueGivesAnEmptyWorkingFolder) {
  const std::string tool = make_program("tool.exe");
  register_program("tool.exe", tool);
  // An empty value is not the same as none: without it the working folder would be the program's
  // own.
  set_path_value("tool.exe", "");
  const std::vector<model::Entry> entries = scan_app_paths({location()});
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(std::get<model::FileLaunch>(entries[0].launch).work_dir, "");
}

TEST_F(AppPathsWinTest, EveryLocationGivesItsOwnEntryAndMissingKeysArePassedOver) {
  const std::string tool = make_program("tool.exe");
  register_program("tool.exe", tool);
  test_support::RegistrySandbox other;
  // Written out by hand because register_program reaches only the fixture's own sandbox. The key
  // name differs in case from the first one, which lets the aliases tell the two entries apart.
  ASSERT_TRUE(sys::write_string_value(test_support::RegistrySandbox::root(),
                                      other.path("App Paths\\TOOL.EXE"), "", tool));
  const std::vector<model::Entry> entries = scan_app_paths({
      location(),
      {RegistryHive::CurrentUser, other.path("App Paths")},
      {RegistryHive::LocalMachine, "SOFTWARE\\TovimaTest\\No Such Key"},
  });
  // Entries for the same program are not merged by the scan: both carry the id made from the
  // shared path, and they come in the order of the locations.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].id, entries[1].id);
  EXPECT_EQ(entries[0].aliases, std::vector<std::string>{"tool"});
  EXPECT_EQ(entries[1].aliases, std::vector<std::string>{"TOOL"});
}

// Wine registers Internet Explorer under App Paths in both registry views.
TEST(AppPathsSystemTest, FindsInternetExplorerInTheSystemKeys) {
  // Without an argument the scan uses its default locations.
  const std::vector<model::Entry> entries = scan_app_paths();
  const auto count = std::count_if(entries.begin(), entries.end(), [](const model::Entry& entry) {
    return entry.name == "Iexplore" && entry.aliases == std::vector<std::string>{"iexplore"};
  });
  // One entry for each registry view, again unmerged. The name is the stem "iexplore" with its
  // first letter raised.
  EXPECT_EQ(count, 2);
  for (const model::Entry& entry : entries) {
    EXPECT_EQ(entry.source, model::SourceKind::AppPaths);
    EXPECT_EQ(entry.kind, model::ItemKind::App);
  }
}

}  // namespace
}  // namespace tovima::index
