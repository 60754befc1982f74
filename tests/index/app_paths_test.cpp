/*
 * Checks how an App Paths sub-key becomes a launchable entry, using made-up names and values
 * instead of the registry or a disk. The first tests take the text rules one at a time: which key
 * names count, how the stem and shown name are cut from them, how a path value is cleaned. The
 * fixture then passes a whole key to app_paths_entry with a file check that looks in a set of
 * strings, so a test must add a program's path before it asks for the entry.
 */
#include "index/app_paths.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "index/scan_rules.h"

namespace tovima::index {
namespace {

// The last four characters decide, in any letter case. ".exe" is just long enough to pass with an
// empty stem, while "exe" is one character short.
TEST(AppPathsRulesTest, OnlyProgramKeyNamesCount) {
  struct Case {
    const char* name;
    std::string key;
    bool program;
  };
  const Case cases[] = {
      {"lower case", "winword.exe", true},
      {"upper case", "WINWORD.EXE", true},
      {"mixed case", "Code.Exe", true},
      {"no extension", "winword", false},
      {"other extension", "launcher.com", false},
      {"extension not at the end", "tool.exe.config", false},
      {"bare extension", ".exe", true},
      {"shorter than the extension", "exe", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_program_key_name(c.key), c.program);
  }
}

TEST(AppPathsRulesTest, StemAndNameLoseTheExtension) {
  struct Case {
    const char* name;
    std::string key;
    std::string stem;
    std::string display;
  };
  // At most two extensions come off: "a.exe.exe.exe" keeps the stem "a.exe", whose dot then splits
  // it into the pieces "a" and "exe", shown as "A Exe". Only the first letter of a piece changes,
  // and upper-casing may lengthen the text, as "ß" becomes "SS".
  const Case cases[] = {
      {"upper case key", "WINWORD.EXE", "WINWORD", "WINWORD"},
      {"separators become blanks", "my_tool-x.exe", "my_tool-x", "My Tool X"},
      {"dots separate pieces", "vlc.player.exe", "vlc.player", "Vlc Player"},
      {"doubled extension goes twice", "setup.exe.EXE", "setup", "Setup"},
      {"only twice", "a.exe.exe.exe", "a.exe", "A Exe"},
      {"empty pieces dropped", "__my--tool__.exe", "__my--tool__", "My Tool"},
      {"rest of each piece unchanged", "iTunes_hELPER.exe", "iTunes_hELPER", "ITunes HELPER"},
      {"full upper-case mapping", "ßtool_émile.exe", "ßtool_émile", "SStool Émile"},
      {"digits stay", "7zFM.exe", "7zFM", "7zFM"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(program_stem(c.key), c.stem);
    // The expected stem goes in rather than the computed one, so a fault in program_stem cannot
    // spread into this check.
    EXPECT_EQ(program_display_name(c.stem), c.display);
  }
}

TEST(AppPathsRulesTest, RegistryPathsAreTrimmedAndUnquoted) {
  struct Case {
    const char* name;
    std::string value;
    std::string path;
  };
  // Outer blanks go first, then the quotes at both ends, with no second trim afterwards: blanks
  // that stood inside the quotes remain part of the path.
  const Case cases[] = {
      {"plain", "C:\\Tools\\tool.exe", "C:\\Tools\\tool.exe"},
      {"quoted", "\"C:\\Program Files\\Tool\\tool.exe\"", "C:\\Program Files\\Tool\\tool.exe"},
      {"blanks around quotes", " \t\"C:\\Tools\\tool.exe\" \r\n", "C:\\Tools\\tool.exe"},
      {"every surrounding quote", "\"\"C:\\Tools\\tool.exe\"", "C:\\Tools\\tool.exe"},
      {"blanks inside quotes stay", "\" C:\\Tools\\tool.exe \"", " C:\\Tools\\tool.exe "},
      {"non-ascii blank trimmed", "\u00A0C:\\Tools\\tool.exe\u3000", "C:\\Tools\\tool.exe"},
      {"only quotes", "\"\"", ""},
      {"unset variable kept", "%TOVIMA_UNSET_VARIABLE%\\tool.exe",
       "%TOVIMA_UNSET_VARIABLE%\\tool.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(clean_registry_path(c.value), c.path);
  }
}

// Sub-keys as the registry would hand them over, against a made-up file system.
class AppPathsEntryTest : public ::testing::Test {
 protected:
  // The set compares paths exactly, so letter case must match the cleaned program value.
  void add_file(const std::string& path) { files_.insert(path); }

  // An absent value is nullopt and a present but blank one is "". Tests keep the two apart because
  // they lead to different working folders.
  std::optional<model::Entry> entry(std::string name, std::optional<std::string> program,
                             std::optional<std::string> working_dir = std::nullopt) const {
    AppPathsKey key{std::move(name), std::move(program), std::move(working_dir)};
    return app_paths_entry(
        key, [this](std::string_view path) { return files_.count(std::string(path)) > 0; });
  }

  std::set<std::string> files_;
};

TEST_F(AppPathsEntryTest, BuildsAFileEntryForTheProgram) {
  // The path is added without quotes while the registry value has them, so the entry appears only
  // if the file check gets the cleaned path.
  add_file("C:\\Program Files\\Microsoft Office\\WINWORD.EXE");
  std::optional<model::Entry> word =
      entry("WINWORD.EXE", "\"C:\\Program Files\\Microsoft Office\\WINWORD.EXE\"");
  ASSERT_TRUE(word);
  // The id is made from the program path followed by a bar with nothing after it.
  EXPECT_EQ(word->id, item_id("C:\\Program Files\\Microsoft Office\\WINWORD.EXE|"));
  EXPECT_EQ(word->name, "WINWORD");
  EXPECT_EQ(word->subtitle, "C:\\Program Files\\Microsoft Office\\WINWORD.EXE");
  EXPECT_EQ(word->kind, model::ItemKind::App);
  EXPECT_EQ(word->launch, model::Launch(model::FileLaunch{"C:\\Program Files\\Microsoft Office\\WINWORD.EXE", "",
                                            "C:\\Program Files\\Microsoft Office"}));
  EXPECT_EQ(word->aliases, std::vector<std::string>{"WINWORD"});
  EXPECT_EQ(word->source, model::SourceKind::AppPaths);
}

TEST_F(AppPathsEntryTest, SkipsKeysThatRegisterNoUsableProgram) {
  // Every target below except missing.exe exists, so a row is turned down for its own reason and
  // not for lack of a file.
  add_file("C:\\Tools\\tool.exe");
  add_file("C:\\Tools\\uninstall.exe");
  add_file("C:\\Tools\\manual.pdf");
  add_file("C:\\Windows\\Installer\\setup.exe");
  struct Case {
    const char* name;
    std::string key;
    std::optional<std::string> program;
  };
  // The first row has a good program under a bad key name; the document row has a good key name
  // but a target that is no program. The blank value is not empty as stored and becomes so only
  // after cleaning.
  const Case cases[] = {
      {"not a program key", "tool", "C:\\Tools\\tool.exe"},
      {"no default value", "tool.exe", std::nullopt},
      {"empty default value", "tool.exe", ""},
      {"blank default value", "tool.exe", "  \"\"  "},
      {"missing program file", "tool.exe", "C:\\Tools\\missing.exe"},
      {"document target", "manual.exe", "C:\\Tools\\manual.pdf"},
      {"installer folder", "setup.exe", "C:\\Windows\\Installer\\setup.exe"},
      {"junk name", "uninstall.exe", "C:\\Tools\\uninstall.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(entry(c.key, c.program));
  }
}

TEST_F(AppPathsEntryTest, WorkingFolderComesFromPathOrTheProgramsFolder) {
  add_file("C:\\Tools\\tool.exe");
  add_file("C:\\tool.exe");
  add_file("tool.exe");
  struct Case {
    const char* name;
    std::string program;
    std::optional<std::string> path_value;
    std::string work_dir;
  };
  // A drive root keeps its separator, because "C:" alone would mean the current folder on that
  // drive. D:\Work is accepted although it was never added to the files: the Path value is taken
  // as given once cleaned.
  const Case cases[] = {
      {"no Path value: the program's folder", "C:\\Tools\\tool.exe", std::nullopt, "C:\\Tools"},
      {"empty Path value stays empty", "C:\\Tools\\tool.exe", "", ""},
      {"Path value cleaned like the program", "C:\\Tools\\tool.exe", " \"D:\\Work\" ", "D:\\Work"},
      {"program at a drive root", "C:\\tool.exe", std::nullopt, "C:\\"},
      {"program without a folder", "tool.exe", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<model::Entry> found = entry("tool.exe", c.program, c.path_value);
    ASSERT_TRUE(found);
    // std::get throws if the entry holds another kind of launch, which also fails the test.
    EXPECT_EQ(std::get<model::FileLaunch>(found->launch).work_dir, c.work_dir);
  }
}

}  // namespace
}  // namespace tovima::index
