/*
 * Checks the text rules of the scan, mostly with tables: a key goes in as UTF-8 and a hash, a
 * name, a word list or a verdict comes out. The functions get plain strings, so paths in the
 * tables need not exist. The loops use EXPECT with a SCOPED_TRACE of the row's name, so one
 * failing row is identified and the later ones still run. Variable expansion is tested through a
 * fixture that stands in for the environment and records what is asked of it.
 */
#include "index/scan_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tovima::index {
namespace {

// Expected identifiers were computed outside this code base (Python: full lower case of
// the key, then the hash loop over its UTF-8 bytes with multiplier 0x1000000001B3).
TEST(ItemIdTest, MatchesIndependentlyComputedValues) {
  struct Case {
    const char* name;
    std::string key;
    std::string id;
  };
  // Three rows depend on full lower-casing. The word-final sigma becomes ς, not σ; İ becomes i
  // followed by U+0307, three bytes in UTF-8; and ß stays ß, where case folding would make it ss.
  // A change in any of these changes the identifiers.
  const Case cases[] = {
      {"empty key is the seed", "", "cbf29ce484222325"},
      {"one ascii byte", "a", "af74d84c8601ec8c"},
      {"shortcut key", "c:\\program files\\app\\app.exe|", "7a74285456bf886f"},
      {"address", "https://example.com/", "422e4fcfdcb3c914"},
      {"final sigma after lower-casing", "ΟΔΟΣ", "650bdaaeabfb2afe"},
      {"capital dotted I lowers to two characters", "İ", "82bf7b192d9dcc8d"},
      {"sharp s stays", "Straße|--x", "f2fa24453f903386"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(item_id(c.key), c.id);
  }
}

TEST(ItemIdTest, IgnoresLetterCase) {
  // The value equals that of the lower-case shortcut key in the table above.
  EXPECT_EQ(item_id("C:\\Program Files\\App\\App.exe|"), "7a74285456bf886f");
  EXPECT_EQ(item_id("ΟΔΟΣ"), item_id("οδος"));
  // The bar is hashed like any other character, so a shortcut key without arguments differs from
  // the bare path.
  EXPECT_NE(item_id("a|"), item_id("a"));
}

TEST(FileDisplayNameTest, TakesTheTrimmedStemOfTheLastComponent) {
  struct Case {
    const char* name;
    std::string path;
    std::string display;
  };
  // The extension starts at the last dot of the last component, and trimming comes after it is cut
  // off: "  Spaced Name \t.lnk" first gives "  Spaced Name \t", then "Spaced Name". An empty
  // result means that no usable name exists, which covers roots, "..", a bare drive and a stem
  // that is not valid UTF-8.
  const Case cases[] = {
      {"one extension", "C:\\Menu\\Tool.exe", "Tool"},
      {"only the last extension goes", "C:\\Menu\\archive.tar.gz", "archive.tar"},
      {"leading dot is part of the name", "C:\\Menu\\.profile", ".profile"},
      {"no extension", "C:\\Menu\\Tool", "Tool"},
      {"forward slashes separate too", "/menu/Visual Studio.lnk", "Visual Studio"},
      {"trailing separator ignored", "C:\\Menu\\Folder\\", "Folder"},
      {"white space trimmed", "C:\\Menu\\  Spaced Name \t.lnk", "Spaced Name"},
      {"non-ascii white space trimmed", "C:\\Menu\\\u3000Nome\u00A0.lnk", "Nome"},
      {"accents kept", "C:\\Menu\\Notas de versão.lnk", "Notas de versão"},
      {"dot dot has no stem", "C:\\Menu\\..", ""},
      {"root has no stem", "C:\\", ""},
      {"drive prefix is not a name", "C:", ""},
      {"drive-relative file", "C:Tool.exe", "Tool"},
      {"empty path", "", ""},
      {"invalid utf-8 stem", "C:\\Menu\\bad\xff.lnk", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(file_display_name(c.path), c.display);
  }
}

TEST(FileStemTest, KeepsWhiteSpace) {
  // The same path would give "app" as a display name; the stem keeps its blanks.
  EXPECT_EQ(file_stem("C:\\A\\ app .exe"), " app ");
  EXPECT_EQ(file_stem("C:\\A\\a."), "a");
  EXPECT_EQ(file_stem("C:\\A\\."), "");
}

TEST(NameWordsTest, SplitsLowerCasesAndFolds) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> words;
  };
  // Separators in a row give no empty words, as the two blanks in the first row show. Folding is
  // limited: Ã and Ç lose their marks, but Å and ö keep theirs. The U+0307 that comes from
  // lower-casing İ counts as part of the word, so "İx" is not split.
  const Case cases[] = {
      {"blanks and hyphens split", "Leia-me  Agora", {"leia", "me", "agora"}},
      {"digits are word characters", "Office 365 (x64)", {"office", "365", "x64"}},
      {"folded accents", "Notas de VERSÃO Ç", {"notas", "de", "versao", "c"}},
      {"unfolded latin-1 letters stay", "Åæëïðöøýÿ", {"åæëïðöøýÿ"}},
      {"full lower case expands", "İx", {"i\u0307x"}},
      {"non-latin letters are word characters", "Блокнот·Текст", {"блокнот", "текст"}},
      {"nothing but punctuation", " - ; ", {}},
      {"empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(name_words(c.text), c.words);
  }
}

TEST(IsJunkNameTest, JudgesShortcutNames) {
  struct Case {
    const char* name;
    std::string text;
    bool junk;
  };
  // Some terms match anywhere in the joined words and others need whole words or a fixed place.
  // "Thread Media" becomes "thread media", which contains "read me" across the blank and is junk.
  // "Licenses Manager" is kept although it contains "license", and "help" counts at the start but
  // not in the middle.
  const Case cases[] = {
      {"uninstaller word anywhere", "Uninstall Tool", true},
      {"portuguese readme", "Leia-me", true},
      {"release notes phrase", "Release Notes", true},
      {"portuguese release notes with accent", "Notas de versão", true},
      {"website alone", "Website", true},
      {"help as first word", "Help Desk Manager", true},
      {"ordinary program", "Visual Studio", false},
      {"read me inside joined words", "Thread Media", true},
      {"help only in the middle", "Desk Help Manager", false},
      {"manual as last word", "Product Manual", true},
      {"licence with cedilla folded", "Licença", true},
      {"licence inside a longer word", "Licenses Manager", false},
      {"phrase across punctuation", "Register-Product", true},
      {"on the web", "App on the Web", true},
      {"upper case readme", "README", true},
      {"no words", "---", false},
      {"empty", "", false},
      {"desinstalador", "Desinstalador do App", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_junk_name(c.text), c.junk);
  }
}

TEST(IsExcludedPathTest, JudgesFoldersAndDocumentExtensions) {
  struct Case {
    const char* name;
    std::string path;
    bool excluded;
  };
  // Folders are matched with their closing separator, so a path that ends in "\Installer" is kept.
  // The extension is whatever follows the last dot of the whole path: "C:\v1.pdf\x" yields
  // "pdf\x", which is no document extension.
  const Case cases[] = {
      {"ordinary program", "C:\\Program Files\\App\\app.exe", false},
      {"installer folder", "C:\\Windows\\Installer\\{GUID}\\icon.exe", true},
      {"installer folder in upper case", "C:\\WINDOWS\\INSTALLER\\x.exe", true},
      {"recycle bin", "C:\\$Recycle.Bin\\S-1\\app.exe", true},
      {"local temp", "C:\\Users\\me\\AppData\\Local\\Temp\\setup.exe", true},
      {"local temp in mixed case", "c:\\users\\me\\APPDATA\\local\\TEMP\\setup.exe", true},
      {"winsxs", "C:\\Windows\\WinSxS\\amd64\\tool.exe", true},
      {"roaming is fine", "C:\\Users\\me\\AppData\\Roaming\\App\\app.exe", false},
      {"pdf", "C:\\Docs\\Guide.pdf", true},
      {"pdf in upper case", "C:\\Docs\\GUIDE.PDF", true},
      {"each document extension", "a.md", true},
      {"html", "a.html", true},
      {"docx", "a.docx", true},
      {"xlsx", "a.xlsx", true},
      {"chm", "a.chm", true},
      {"txt", "a.TXT", true},
      {"htm", "a.htm", true},
      {"rtf", "a.rtf", true},
      {"doc", "a.doc", true},
      {"xls", "a.xls", true},
      {"log", "a.log", true},
      {"ini", "a.ini", true},
      {"reg", "a.reg", true},
      {"inf", "a.inf", true},
      {"extension only a prefix", "C:\\a.pdfx", false},
      {"dot in a folder only", "C:\\App.txt\\run", false},
      {"whole path after the last dot", "C:\\v1.pdf\\x", false},
      {"no dot", "C:\\Tools\\run", false},
      {"lnk is allowed", "C:\\a.lnk", false},
      {"folder without separator after it", "C:\\Windows\\Installer", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_excluded_path(c.path), c.excluded);
  }
}

class ExpandEnvVarsTest : public testing::Test {
 protected:
  void set_var(const std::string& name, const std::string& value) { vars_[name] = value; }

  std::string expand(std::string_view text) {
    // The name is recorded before the answer is chosen, so unset variables show up in lookups_
    // too. A variable set to an empty string returns that string, not nullopt; the expansion
    // treats the two differently.
    return expand_env_vars(text, [this](std::string_view name) -> std::optional<std::string> {
      lookups_.emplace_back(name);
      auto it = vars_.find(std::string(name));
      if (it == vars_.end()) return std::nullopt;
      return it->second;
    });
  }

  // Names are compared exactly here, unlike in the Windows environment, so tests must spell a
  // variable as they set it.
  std::map<std::string, std::string> vars_;
  std::vector<std::string> lookups_;
};

TEST_F(ExpandEnvVarsTest, ReplacesSetVariablesAndKeepsTheRest) {
  set_var("ProgramFiles", "C:\\Program Files");
  // The value refers to itself, so expanding the inserted text again would not come to an end.
  set_var("Self", "%Self%");
  set_var("Empty", "");
  struct Case {
    const char* name;
    std::string text;
    std::string expanded;
  };
  // Signs pair from left to right. In "%Nope%ProgramFiles%" the first two signs enclose an unset
  // name and both are used up, so the third stands alone and the text is unchanged. In
  // "%Nope%%ProgramFiles%" the second variable has an opening sign of its own and is replaced.
  const Case cases[] = {
      {"no percent sign", "C:\\plain.exe", "C:\\plain.exe"},
      {"one variable", "%ProgramFiles%\\App\\app.exe", "C:\\Program Files\\App\\app.exe"},
      {"unset variable kept", "%Nope%\\app.exe", "%Nope%\\app.exe"},
      {"adjacent percent signs kept", "50%%off", "50%%off"},
      {"lone percent sign kept", "100% sure", "100% sure"},
      {"trailing lone percent", "x%", "x%"},
      {"value not rescanned", "%Self%!", "%Self%!"},
      {"empty value", "a%Empty%b", "ab"},
      {"two in a row", "%ProgramFiles%%ProgramFiles%", "C:\\Program FilesC:\\Program Files"},
      {"unset then set shares no sign", "%Nope%ProgramFiles%", "%Nope%ProgramFiles%"},
      {"set after unset pair", "%Nope%%ProgramFiles%", "%Nope%C:\\Program Files"},
      {"unclosed after a replacement", "%ProgramFiles%\\%tail", "C:\\Program Files\\%tail"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(expand(c.text), c.expanded);
  }
}

TEST_F(ExpandEnvVarsTest, NeverLooksUpAnEmptyName) {
  EXPECT_EQ(expand("%%"), "%%");
  // The text alone would not show this, since an unset empty name would also leave "%%" as it was.
  EXPECT_TRUE(lookups_.empty());
}

TEST_F(ExpandEnvVarsTest, LooksUpNamesAsWritten) {
  expand("%Program Files% and %x%");
  // Exact equality also shows that " and ", the text between the two pairs, is not taken for a
  // name.
  EXPECT_EQ(lookups_, (std::vector<std::string>{"Program Files", "x"}));
}

}  // namespace
}  // namespace tovima::index
