/*
 * Checks how a catalogue entry becomes the values needed to start and reveal it, and how an entry
 * is found by its identifier. Both functions work on plain entries, so no shell, window or
 * application state is set up.
 */
#include "app/commands/launch_target.h"

#include <gtest/gtest.h>

namespace tovima::app {
namespace {

model::Entry file_entry(std::string id, std::string name, std::string path, std::string args = {},
                        std::string work_dir = {}) {
  model::Entry entry;
  entry.id = std::move(id);
  entry.name = std::move(name);
  entry.launch = model::FileLaunch{std::move(path), std::move(args), std::move(work_dir)};
  return entry;
}

model::Entry shell_entry(std::string id, std::string name, std::string target) {
  model::Entry entry;
  entry.id = std::move(id);
  entry.name = std::move(name);
  entry.launch = model::ShellLaunch{std::move(target)};
  return entry;
}

// The last field is the path to reveal. A file entry gives its own path, even on a share. A shell
// entry gives its target only if that looks like a drive path: at least four bytes with a colon
// second. So "C:\", with three bytes, gives nothing, while "D:\a", with four, gives itself.
TEST(LaunchTargetTest, CopiesWhatStartingAndRevealingNeed) {
  struct Case {
    const char* name;
    model::Entry entry;
    LaunchTarget expected;
  };
  const Case cases[] = {
      {"a file keeps its arguments and folder and is revealed by its path",
       file_entry("a", "Tool", R"(C:\T\tool.exe)", "-v", R"(C:\T)"),
       {"Tool", R"(C:\T\tool.exe)", "-v", R"(C:\T)", R"(C:\T\tool.exe)"}},
      {"a file on a share is still revealed", file_entry("b", "Share", R"(\\srv\s\x.exe)"),
       {"Share", R"(\\srv\s\x.exe)", "", "", R"(\\srv\s\x.exe)"}},
      {"a .msc tool is a drive path", shell_entry("c", "Services", R"(C:\Windows\system32\services.msc)"),
       {"Services", R"(C:\Windows\system32\services.msc)", "", "", R"(C:\Windows\system32\services.msc)"}},
      {"a Store app has nothing to reveal", shell_entry("d", "Calc", R"(shell:AppsFolder\Calc!App)"),
       {"Calc", R"(shell:AppsFolder\Calc!App)", "", "", std::nullopt}},
      {"a Settings page has nothing to reveal", shell_entry("e", "Display", "ms-settings:display"),
       {"Display", "ms-settings:display", "", "", std::nullopt}},
      {"a drive path needs four bytes", shell_entry("f", "Root", R"(C:\)"), {"Root", R"(C:\)", "", "", std::nullopt}},
      {"four bytes with a colon second", shell_entry("g", "X", R"(D:\a)"), {"X", R"(D:\a)", "", "", R"(D:\a)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(launch_target_of(c.entry), c.expected);
  }
}

// Identifiers must match whole and in case: "ab" and "abc " find nothing, and "ABC" is a different
// entry from "abc". Of two entries with the same identifier the earlier one wins.
TEST(LaunchTargetTest, FindsTheFirstEntryWithExactlyThatIdentifier) {
  const std::vector<model::Entry> entries = {
      file_entry("abc", "First", R"(C:\1.exe)"),
      file_entry("ABC", "Upper", R"(C:\2.exe)"),
      file_entry("abc", "Second", R"(C:\3.exe)"),
  };
  EXPECT_EQ(find_entry_in(entries, "abc")->name, "First");
  EXPECT_EQ(find_entry_in(entries, "ABC")->name, "Upper");
  EXPECT_EQ(find_entry_in(entries, "ab"), std::nullopt);
  EXPECT_EQ(find_entry_in(entries, "abc "), std::nullopt);
  // An empty catalogue gives an empty optional, the same answer as an unknown identifier.
  EXPECT_EQ(find_entry_in({}, "abc"), std::nullopt);
}

}  // namespace
}  // namespace tovima::app
