/*
 * Checks how shortcut data becomes a model::Entry, without shell links or a Start Menu. Fixtures
 * supply the environment, the existing paths and the file contents as callbacks backed by maps and
 * sets, and they record the calls, so the tests can prove both the result and that cheaper checks
 * run before disk access. A shortcut's fields are expanded, judged and then probed; an internet
 * shortcut is judged by name, then read, then searched for its address. The last test uses real
 * temporary files to pin the size bound of the reader.
 */
#include "index/shortcut_entry.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "support/temp_dir.h"

namespace tovima::index {
namespace {

// A small fake machine: some environment variables and some existing paths.
class ShortcutEntryTest : public testing::Test {
 protected:
  void set_var(const std::string& name, const std::string& value) { vars_[name] = value; }
  void add_existing(const std::string& path) { existing_.insert(path); }

  // Feeds the fields to shortcut_entry with both callbacks bound to this fixture, so variables and
  // paths must be added before the call.
  std::optional<model::Entry> resolve(std::string_view name, const ShortcutFields& fields) {
    return shortcut_entry(
        name, fields,
        [this](std::string_view var) -> std::optional<std::string> {
          auto it = vars_.find(std::string(var));
          if (it == vars_.end()) return std::nullopt;
          return it->second;
        },
        [this](std::string_view path) {
          // Recorded before the answer, so a probe for a missing path is visible as well.
          probed_.emplace_back(path);
          return existing_.count(std::string(path)) != 0;
        });
  }

  std::map<std::string, std::string> vars_;
  // Paths match letter for letter, unlike on a Windows disk, so a test that uses two spellings has
  // to add both.
  std::set<std::string> existing_;
  std::vector<std::string> probed_;
};

TEST_F(ShortcutEntryTest, BuildsTheEntryFromExpandedFields) {
  set_var("ProgramFiles", "C:\\Program Files");
  add_existing("C:\\Program Files\\App\\app.exe");
  const std::optional<model::Entry> entry =
      resolve("My App", {" %ProgramFiles%\\App\\app.exe ", " --flag %ProgramFiles% ",
                         "%ProgramFiles%\\App\\data", "  Starts the app  "});
  ASSERT_TRUE(entry);
  // The key is the target, a bar and the arguments, after expansion and trimming. Building it from
  // the raw fields would tie the identifier to the variable's name instead of the program.
  EXPECT_EQ(entry->id, item_id("C:\\Program Files\\App\\app.exe|--flag C:\\Program Files"));
  EXPECT_EQ(entry->name, "My App");
  EXPECT_EQ(entry->subtitle, "C:\\Program Files\\App\\app.exe");
  EXPECT_EQ(entry->kind, model::ItemKind::App);
  EXPECT_EQ(entry->source, model::SourceKind::StartMenu);
  EXPECT_EQ(entry->launch, model::Launch(model::FileLaunch{"C:\\Program Files\\App\\app.exe",
                                             "--flag C:\\Program Files",
                                             "C:\\Program Files\\App\\data"}));
  // The stem of the target comes first, the trimmed description second.
  EXPECT_EQ(entry->aliases, (std::vector<std::string>{"app", "Starts the app"}));
}

TEST_F(ShortcutEntryTest, DoesNotExpandTheDescription) {
  set_var("X", "expanded");
  add_existing("C:\\a.exe");
  const std::optional<model::Entry> entry = resolve("A", {"C:\\a.exe", "", "", "%X% tool"});
  ASSERT_TRUE(entry);
  // X is set, so an expanded description would have read "expanded tool".
  EXPECT_EQ(entry->aliases, (std::vector<std::string>{"a", "%X% tool"}));
}

TEST_F(ShortcutEntryTest, KeyHasTheBarEvenWithoutArguments) {
  add_existing("C:\\a.exe");
  const std::optional<model::Entry> entry = resolve("A", {"C:\\a.exe", "", "", ""});
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->id, item_id("C:\\a.exe|"));
  // The bar keeps this key apart from one that is just a path.
  EXPECT_NE(entry->id, item_id("C:\\a.exe"));
}

TEST_F(ShortcutEntryTest, SameTargetInOtherLetterCaseGivesTheSameId) {
  add_existing("C:\\Tools\\App.exe");
  add_existing("c:\\tools\\app.EXE");
  const std::optional<model::Entry> one = resolve("One", {"C:\\Tools\\App.exe", "-X", "", ""});
  const std::optional<model::Entry> two = resolve("Two", {"c:\\tools\\app.EXE", "-x", "", ""});
  ASSERT_TRUE(one && two);
  // Target and arguments both differ in case here, and the hash lower-cases the whole key.
  EXPECT_EQ(one->id, two->id);
}

TEST_F(ShortcutEntryTest, DropsTargetsThatAreEmptyExcludedOrMissing) {
  // These three paths are registered as existing, so their rows can fail only through the
  // exclusion rules, not because the file is missing.
  add_existing("C:\\Docs\\Guide.PDF");
  add_existing("C:\\Windows\\Installer\\x.exe");
  add_existing("C:\\Users\\me\\AppData\\Local\\Temp\\setup.exe");
  struct Case {
    const char* name;
    std::string target;
  };
  // Blanks are trimmed before the test for emptiness. The last row keeps "%NoSuchVar%" as literal
  // text, and no such path is registered.
  const Case cases[] = {
      {"empty target (a shell object)", ""},
      {"blank target", "  \t "},
      {"document", "C:\\Docs\\Guide.PDF"},
      {"installer folder", "C:\\Windows\\Installer\\x.exe"},
      {"local temporary folder", "C:\\Users\\me\\AppData\\Local\\Temp\\setup.exe"},
      {"missing file", "C:\\gone.exe"},
      {"unset variable stays and is missing", "%NoSuchVar%\\app.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(resolve("App", {c.target, "", "", ""}));
  }
}

TEST_F(ShortcutEntryTest, ProbesTheFileSystemOnlyForKeptTargets) {
  resolve("App", {"C:\\Docs\\a.txt", "", "", ""});
  resolve("App", {"", "", "", ""});
  // The document and the empty target are rejected before the existence callback is reached.
  EXPECT_TRUE(probed_.empty());
  resolve("App", {"C:\\x.exe", "", "", ""});
  // The third target passes the rules and is probed once, although it turns out to be missing.
  EXPECT_EQ(probed_, (std::vector<std::string>{"C:\\x.exe"}));
}

TEST_F(ShortcutEntryTest, AcceptsAFolderTarget) {
  add_existing("C:\\Users\\me\\Projects");
  const std::optional<model::Entry> entry = resolve("Projects", {"C:\\Users\\me\\Projects", "", "", ""});
  ASSERT_TRUE(entry);
  // With no working folder given, the parent of the target is used, even when the target is itself
  // a folder.
  EXPECT_EQ(std::get<model::FileLaunch>(entry->launch).work_dir, "C:\\Users\\me");
  EXPECT_EQ(entry->aliases, (std::vector<std::string>{"Projects"}));
}

TEST_F(ShortcutEntryTest, DescriptionEqualToNameInOtherCaseGivesOnlyTheStem) {
  add_existing("C:\\App\\tool.exe");
  const std::optional<model::Entry> entry = resolve("Tool Box", {"C:\\App\\tool.exe", "", "", "TOOL box"});
  ASSERT_TRUE(entry);
  // The description is compared with the name without regard to case and dropped as a repetition;
  // the stem "tool" stays because it differs from "Tool Box".
  EXPECT_EQ(entry->aliases, (std::vector<std::string>{"tool"}));
}

TEST_F(ShortcutEntryTest, StemIsKeptEvenWhenItEqualsTheName) {
  add_existing("C:\\App\\Tool.exe");
  const std::optional<model::Entry> entry = resolve("Tool", {"C:\\App\\Tool.exe", "", "", ""});
  ASSERT_TRUE(entry);
  // Only the description is checked against the name, so this alias repeats it.
  EXPECT_EQ(entry->aliases, (std::vector<std::string>{"Tool"}));
}

TEST(ParentFolderTest, DropsTheLastComponent) {
  struct Case {
    const char* name;
    std::string path;
    std::string parent;
  };
  // A root keeps its separator because "C:" alone would mean the current folder of that drive. A
  // separator at the end is ignored before the last component is cut, so "C:\Users\me\" gives
  // "C:\Users", and a doubled separator is removed whole. An empty result stands for no parent.
  const Case cases[] = {
      {"file in a folder", "C:\\App\\app.exe", "C:\\App"},
      {"file at the root keeps the separator", "C:\\app.exe", "C:\\"},
      {"folder with trailing separator", "C:\\Users\\me\\", "C:\\Users"},
      {"root has no parent", "C:\\", ""},
      {"bare name has no parent", "app.exe", ""},
      {"forward slashes", "/opt/app/run", "/opt/app"},
      {"file under slash root", "/run", "/"},
      {"doubled separator", "C:\\App\\\\app.exe", "C:\\App"},
      {"network share", "\\\\server\\share\\app.exe", "\\\\server\\share"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(parent_folder(c.path), c.parent);
  }
}

TEST(InternetShortcutAddressTest, TakesTheFirstUrlLine) {
  struct Case {
    const char* name;
    std::string contents;
    std::optional<std::string> address;
  };
  // The first line that starts with exactly "URL=" decides: if its address is blank the result is
  // nullopt, and later lines are not tried. The section header is not required, as the last row
  // has none.
  const Case cases[] = {
      {"usual file", "[InternetShortcut]\r\nURL=https://example.com/\r\nIconIndex=0\r\n",
       "https://example.com/"},
      {"address trimmed", "[InternetShortcut]\nURL=  https://a.example/x \t\n", "https://a.example/x"},
      {"blank first url line wins over a later one",
       "[InternetShortcut]\r\nURL=   \r\nURL=https://later.example/\r\n", std::nullopt},
      {"lower-case prefix not recognised", "[InternetShortcut]\nurl=https://a.example/\n",
       std::nullopt},
      {"prefix must start the line", "[InternetShortcut]\n URL=https://a.example/\n", std::nullopt},
      {"last line without newline", "[InternetShortcut]\nURL=file:///C:/x", "file:///C:/x"},
      {"no url line", "[InternetShortcut]\nIconFile=x.ico\n", std::nullopt},
      {"empty file", "", std::nullopt},
      {"only the final carriage return goes", "URL=a\r\r\n", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(internet_shortcut_address(c.contents), c.address);
  }
}

class InternetShortcutEntryTest : public testing::Test {
 protected:
  void add_file(const std::string& path, const std::string& contents) { files_[path] = contents; }

  std::optional<model::Entry> read_entry(std::string_view path) {
    return internet_shortcut_entry(path, [this](std::string_view p) -> std::optional<std::string> {
      // Recorded before the lookup, so attempts to read a missing file count too.
      reads_.emplace_back(p);
      auto it = files_.find(std::string(p));
      if (it == files_.end()) return std::nullopt;
      return it->second;
    });
  }

  std::map<std::string, std::string> files_;
  std::vector<std::string> reads_;
};

TEST_F(InternetShortcutEntryTest, StartsTheUrlFileThroughTheShell) {
  add_file("C:\\Menu\\Portal.url", "[InternetShortcut]\r\nURL=https://Portal.example/\r\n");
  const std::optional<model::Entry> entry = read_entry("C:\\Menu\\Portal.url");
  ASSERT_TRUE(entry);
  // The key is the address alone, without the bar used for shortcuts to files. The subtitle keeps
  // the capital P, while the hash ignores it.
  EXPECT_EQ(entry->id, item_id("https://Portal.example/"));
  EXPECT_EQ(entry->name, "Portal");
  EXPECT_EQ(entry->subtitle, "https://Portal.example/");
  EXPECT_EQ(entry->kind, model::ItemKind::App);
  // The launch names the .url file, not the address in it.
  EXPECT_EQ(entry->launch, model::Launch(model::ShellLaunch{"C:\\Menu\\Portal.url"}));
  EXPECT_TRUE(entry->aliases.empty());
  EXPECT_EQ(entry->source, model::SourceKind::StartMenu);
}

TEST_F(InternetShortcutEntryTest, SkipsJunkNamesWithoutReadingThem) {
  add_file("C:\\Menu\\Product Website.url", "URL=https://a.example/\n");
  EXPECT_FALSE(read_entry("C:\\Menu\\Product Website.url"));
  // The stem is a single blank, which trims to nothing and leaves no name to show. The junk rules
  // let an empty name pass, so this needs a check of its own.
  EXPECT_FALSE(read_entry("C:\\Menu\\ .url"));
  EXPECT_TRUE(reads_.empty());
}

TEST_F(InternetShortcutEntryTest, SkipsUnreadableOrNonUtf8Files) {
  // The byte E9 is é in Latin-1, but in UTF-8 it opens a sequence that the newline does not
  // continue.
  add_file("C:\\Menu\\Latin.url", "URL=https://a.example/caf\xe9\n");
  EXPECT_FALSE(read_entry("C:\\Menu\\Latin.url"));
  EXPECT_FALSE(read_entry("C:\\Menu\\Missing.url"));
  // Two reads show that both files were rejected after the attempt to read them, not by their
  // names.
  EXPECT_EQ(reads_.size(), 2u);
}

TEST(ListingExtensionTest, TakesTheLowerCasedTextAfterTheLastDot) {
  struct Case {
    const char* name;
    std::string file_name;
    std::optional<std::string> extension;
  };
  // A trailing dot gives an empty extension, while a name with no dot, or with just a leading one,
  // gives nullopt; a file called ".lnk" is thus not taken for a shortcut. Lower-casing is limited
  // to ASCII, so "ÜRL" becomes "Ürl".
  const Case cases[] = {
      {"shortcut", "App.lnk", "lnk"},
      {"upper case", "App.LNK", "lnk"},
      {"internet shortcut", "Site.Url", "url"},
      {"last dot decides", "a.b.url", "url"},
      {"leading dot only", ".lnk", std::nullopt},
      {"no dot", "lnk", std::nullopt},
      {"dot dot", "..", std::nullopt},
      {"trailing dot", "a.", ""},
      {"non-ascii letters unchanged", "a.ÜRL", "Ürl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(listing_extension(c.file_name), c.extension);
  }
}

TEST(InternetShortcutFile, IsReadUpToItsBound) {
  test_support::TempDir dir;
  const std::string head = "[InternetShortcut]\r\nURL=https://portal.example/\r\n";
  // Semicolons pad the file to exactly the bound, and one more byte then tips it over. The
  // subtraction needs a bound no smaller than the head.
  const std::string at_bound = head + std::string(internet_shortcut_max_bytes - head.size(), ';');
  EXPECT_EQ(read_internet_shortcut(dir.write_file("at.url", at_bound)), at_bound);
  // An oversized file is refused whole, not cut to the bound.
  EXPECT_EQ(read_internet_shortcut(dir.write_file("over.url", at_bound + ";")), std::nullopt);
  // An empty file gives an empty string, which keeps it distinct from one that cannot be read.
  EXPECT_EQ(read_internet_shortcut(dir.write_file("empty.url", "")), std::string());
  EXPECT_EQ(read_internet_shortcut(dir / "missing.url"), std::nullopt);
}

}  // namespace
}  // namespace tovima::index
