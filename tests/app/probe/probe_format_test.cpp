/*
 * Fixes the exact text of the probe's output, down to spaces and escapes. Quoting a single text is
 * the base: lists, launch data and search lines repeat its escaping, so a change there shows up in
 * several tests. The functions are called directly with literal values and need no app or state.
 */
#include "app/probe/probe_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovima::app {
namespace {

TEST(ProbeFormat, QuotesTextsWithEscapes) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {"plain", "Notepad", R"("Notepad")"},
      {"empty", "", R"("")"},
      {"backslashes doubled", R"(C:\Windows\notepad.exe)", R"("C:\\Windows\\notepad.exe")"},
      {"double quote", R"(say "hi")", R"("say \"hi\"")"},
      {"single quote kept", "it's", R"("it's")"},
      {"tab cr lf", "a\tb\rc\nd", R"("a\tb\rc\nd")"},
      {"nul", std::string("a\0b", 3), R"("a\0b")"},
      {"other control", "\x01\x1f\x7f", R"("\u{1}\u{1f}\u{7f}")"},
      {"c1 control and no-break space", "\xc2\x85\xc2\xa0", R"("\u{85}\u{a0}")"},
      {"format characters", "a\xe2\x80\x8b" "b\xef\xbb\xbf", R"("a\u{200b}b\u{feff}")"},
      {"line separator", "\xe2\x80\xa8", R"("\u{2028}")"},
      {"private use", "\xee\x80\x80", R"("\u{e000}")"},
      {"unassigned", "\xcd\xb8", R"("\u{378}")"},
      {"noncharacters", "\xef\xbf\xbf\xef\xb7\x90", R"("\u{ffff}\u{fdd0}")"},
      {"unassigned tag plane", "\xf3\xa0\x80\x80", R"("\u{e0000}")"},
      {"last code point", "\xf4\x8f\xbf\xbf", R"("\u{10ffff}")"},
      {"accents and symbols kept", "Gerenciador de Tarefas \xc3\xa9\xe2\x82\xac", "\"Gerenciador de Tarefas \xc3\xa9\xe2\x82\xac\""},
      {"ill-formed byte", "a\xff", "\"a\xef\xbf\xbd\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(quoted_text(c.text), c.expected);
  }
}

TEST(ProbeFormat, ListsTexts) {
  EXPECT_EQ(quoted_list({}), "[]");
  EXPECT_EQ(quoted_list({"one"}), R"(["one"])");
  // Items are escaped one by one, so the single backslash in the first comes out doubled.
  EXPECT_EQ(quoted_list({"a\\b", "c"}), R"(["a\\b", "c"])");
}

TEST(ProbeFormat, PrintsLaunchData) {
  EXPECT_EQ(launch_text(model::FileLaunch{R"(C:\Tools\a.exe)", "-x \"y\"", R"(C:\Tools)"}),
            R"(File { path: "C:\\Tools\\a.exe", args: "-x \"y\"", work_dir: "C:\\Tools" })");
  // Empty fields are still printed, which keeps the layout the same for every file launch.
  EXPECT_EQ(launch_text(model::FileLaunch{}), R"(File { path: "", args: "", work_dir: "" })");
  EXPECT_EQ(launch_text(model::ShellLaunch{"ms-settings:display"}), R"(Shell { target: "ms-settings:display" })");
  // Unlike launch_text, launch_target returns the bare path or target, with no quotes and no
  // doubled backslashes.
  EXPECT_EQ(launch_target(model::FileLaunch{"p", "a", "w"}), "p");
  EXPECT_EQ(launch_target(model::ShellLaunch{"shell:AppsFolder\\x!App"}), "shell:AppsFolder\\x!App");
}

TEST(ProbeFormat, NamesSourceKinds) {
  // STREQ compares the characters; plain EXPECT_EQ on C strings would compare addresses.
  EXPECT_STREQ(source_kind_name(model::SourceKind::StartMenu), "StartMenu");
  EXPECT_STREQ(source_kind_name(model::SourceKind::Store), "Store");
  EXPECT_STREQ(source_kind_name(model::SourceKind::AppPaths), "AppPaths");
  EXPECT_STREQ(source_kind_name(model::SourceKind::System), "System");
  EXPECT_STREQ(source_kind_name(model::SourceKind::SettingsPages), "SettingsPages");
}

TEST(ProbeFormat, LaysOutSampleSearchLines) {
  struct Case {
    const char* query;
    std::uint64_t micros;
    std::vector<std::string> names;
    std::string expected;
  };
  // The query is padded on the right to 12 characters, then come a space and the time, padded on
  // the left to 6. "chr" thus gets 9 spaces of padding, the separating space and 4 more before 42.
  // Longer values are not cut: 1234567 just pushes the rest one column to the right. "ação" is 4
  // characters in 6 bytes and gets 8 spaces of padding.
  const Case cases[] = {
      {"chr", 42, {"Google Chrome"}, R"(busca chr              42us  ["Google Chrome"])"},
      {"gerenc tar", 1234, {"Gerenciador de Tarefas", "a"},
       R"(busca gerenc tar     1234us  ["Gerenciador de Tarefas", "a"])"},
      {"explor", 0, {}, "busca explor            0us  []"},
      {"code", 999999, {}, "busca code         999999us  []"},
      {"code", 1234567, {}, "busca code         1234567us  []"},
      {"longer than twelve", 5, {}, "busca longer than twelve      5us  []"},
      // Padding counts characters, not bytes.
      {"ação", 7, {}, "busca ação              7us  []"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    EXPECT_EQ(sample_search_line(c.query, c.micros, c.names), c.expected);
  }
}

}  // namespace
}  // namespace tovima::app
