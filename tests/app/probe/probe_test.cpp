/*
 * Runs write_probe_report against a scripted host and checks the text it writes line by line. The
 * fixture fills the fake host with seven entries, report() passes the host to the writer and cuts
 * the output into lines, and the tests compare those by position: seven summary lines, an optional
 * listing, five sample searches, one icon test. The host counts icon sessions and data folder
 * requests, so a test can also check what the report did besides printing. The last test checks
 * how the query is taken from the command line.
 */
#include "app/probe/probe.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/settings.h"
#include "support/temp_dir.h"

namespace tovima::app {
namespace {

using model::Entry;
using model::FileLaunch;
using model::ShellLaunch;
using model::SourceKind;

Entry entry(std::string id, std::string name, model::Launch launch, SourceKind source,
            std::vector<std::string> aliases = {}) {
  Entry e;
  e.id = std::move(id);
  e.name = std::move(name);
  e.launch = std::move(launch);
  e.source = source;
  e.aliases = std::move(aliases);
  return e;
}

// A made-up machine: scripted lists, icons for chosen sources, a temporary data folder.
class FakeHost : public ProbeHost {
 public:
  // A live session raises open_sessions by one and lowers it again when destroyed, so the count is
  // back at 0 only if the report let go of every session it opened.
  struct Icons : ProbeIcons {
    explicit Icons(FakeHost& host) : host_(host) { ++host_.open_sessions; }
    ~Icons() override { --host_.open_sessions; }
    std::optional<std::string> extract_item_icon(std::string_view source) override {
      EXPECT_EQ(host_.open_sessions, 1) << "extraction outside an icon session";
      if (!host_.icon_sources.contains(std::string(source))) return std::nullopt;
      // The size is 4 plus the length of the source: C:\VS Code\Code.exe has 19 characters, which
      // gives the 23 bytes the listing test expects.
      return "PNG:" + std::string(source);
    }
    FakeHost& host_;
  };

  model::Sources scan_all_sources() override { return sources; }
  std::unique_ptr<ProbeIcons> open_icons() override {
    ++sessions_opened;
    return std::make_unique<Icons>(*this);
  }
  std::filesystem::path data_dir() override {
    ++data_dir_calls;
    return folder.path();
  }

  model::Sources sources;
  std::set<std::string> icon_sources;
  test_support::TempDir folder;
  int sessions_opened = 0;
  int open_sessions = 0;
  int data_dir_calls = 0;
};

// Two Start menu entries, one each for Store, App Paths and System, and two settings pages. The
// summary has no line for settings pages, so its counts add up to 5 while the merged index holds
// 7.
class Probe : public ::testing::Test {
 protected:
  Probe() {
    add(entry("00000000000000a1", "Visual Studio Code", FileLaunch{R"(C:\VS Code\Code.exe)", "", R"(C:\VS Code)"},
              SourceKind::StartMenu));
    add(entry("00000000000000a2", "Bloco de Notas", FileLaunch{R"(C:\Windows\notepad.exe)", "", ""},
              SourceKind::StartMenu));
    add(entry("00000000000000b1", "Terminal", ShellLaunch{R"(shell:AppsFolder\Microsoft.Terminal!App)"},
              SourceKind::Store, {"Windows CODE shell"}));
    add(entry("00000000000000c1", "Editor", FileLaunch{R"(C:\Tools\vscode\ed.exe)", "--code", ""},
              SourceKind::AppPaths));
    add(entry("00000000000000d1", "Gerenciador de Tarefas", FileLaunch{R"(C:\Windows\System32\Taskmgr.exe)", "", ""},
              SourceKind::System, {"Task Manager"}));
    add(entry("00000000000000e1", "Tela", ShellLaunch{"ms-settings:display"}, SourceKind::SettingsPages));
    // Only the subtitle and the arguments mention "code": neither is searched.
    Entry sounds = entry("00000000000000e2", "Sons", FileLaunch{R"(C:\Windows\sndvol.exe)", "--code", ""},
                         SourceKind::SettingsPages);
    sounds.subtitle = "Code of sounds";
    add(std::move(sounds));
    // An icon is looked up by launch target: the path of a file, the whole target of a shell item.
    // The other four entries have none.
    host_.icon_sources = {R"(C:\VS Code\Code.exe)", R"(C:\Windows\notepad.exe)", "ms-settings:display"};
  }

  void add(Entry e) { model::list_of(host_.sources, e.source).push_back(std::move(e)); }

  std::vector<std::string> report(const std::optional<std::string>& query) {
    std::ostringstream out;
    write_probe_report(query, host_, out);
    std::vector<std::string> lines;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // getline gives the same lines with or without a final line break, so this is checked on the
    // raw text.
    EXPECT_EQ(out.str().back(), '\n');
    return lines;
  }

  std::string read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  FakeHost host_;
};

// The fixture's seven entries stay seven after the merge: no two share a launch target,
// and the one Windows tool shares neither its path nor its folded name with another.
constexpr std::size_t merged_count = 7;

void expect_matches(const std::string& line, const std::string& pattern) {
  EXPECT_TRUE(std::regex_match(line, std::regex(pattern))) << "line: " << line << "\npattern: " << pattern;
}

void expect_summary_and_searches(const std::vector<std::string>& lines, std::size_t listing_lines,
                                 std::size_t merged) {
  // Seven summary lines, the listing, five searches and the icon test. The check comes first
  // because the lines below are read by index.
  ASSERT_EQ(lines.size(), 7 + listing_lines + 5 + 1);
  EXPECT_EQ(lines[0], "Menu Iniciar : 2");
  EXPECT_EQ(lines[1], "Loja         : 1");
  EXPECT_EQ(lines[2], "App Paths    : 1");
  EXPECT_EQ(lines[3], "Sistema      : 1");
  EXPECT_EQ(lines[4], "--------------------------------");
  EXPECT_EQ(lines[5], "Índice final : " + std::to_string(merged) + " itens");
  expect_matches(lines[6], R"(Varredura    : \d+ms  \(merge \d+ms\))");
  const std::size_t searches = 7 + listing_lines;
  const char* queries[] = {"chr         ", "gerenc tar  ", "code        ", "config      ", "explor      "};
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(queries[i]);
    // The 6 characters of "busca " and a query padded to 12 make the 18 compared here; the rest is
    // a space, a time right-aligned in 6 columns and the names found.
    EXPECT_EQ(lines[searches + i].substr(0, 18), std::string("busca ") + queries[i]);
    expect_matches(lines[searches + i].substr(18), R"( [ \d]{5}\dus  \[.*\])");
  }
}

TEST_F(Probe, ReportsCountsSearchesAndIconTestWithoutQuery) {
  const std::vector<std::string> lines = report(std::nullopt);
  expect_summary_and_searches(lines, 0, merged_count);
  // Three of the first twenty entries have icons; the fake's PNGs are "PNG:" + source.
  const std::size_t bytes = 2 * 4 + std::string(R"(C:\VS Code\Code.exe)").size() +
                            std::string(R"(C:\Windows\notepad.exe)").size() + std::string("PNG:ms-settings:display").size();
  // 4 + 19, 4 + 22 and 23 bytes give 72. The 20 is printed as it is even though there are only
  // seven entries.
  expect_matches(lines.back(), "ícones       : 3/20 em \\d+ms \\(" + std::to_string(bytes) + " bytes no total\\)");
  EXPECT_EQ(host_.sessions_opened, 1);
  EXPECT_EQ(host_.open_sessions, 0);
  EXPECT_EQ(host_.data_dir_calls, 0);  // no listing: nothing written, the folder not even made
}

TEST_F(Probe, SampleSearchesShowTheTopNames) {
  const std::vector<std::string> lines = report(std::nullopt);
  ASSERT_EQ(lines.size(), 13u);
  // Without a listing the searches start at index 7, so 8 is the second query and 9 the third. The
  // brackets are part of the text sought, so this must be the only name found; the check below
  // lets other names stand beside its own.
  EXPECT_NE(lines[8].find(R"(["Gerenciador de Tarefas"])"), std::string::npos) << lines[8];
  EXPECT_NE(lines[9].find(R"("Visual Studio Code")"), std::string::npos) << lines[9];
}

TEST_F(Probe, ListsEveryEntryMatchingTheQueryWithItsIcon) {
  const std::vector<std::string> lines = report("CODE");
  // Name, target and alias matches ("Editor" in its path); not "Sons", whose subtitle and
  // arguments alone hold it.
  expect_summary_and_searches(lines, 1 + 3 * 4, merged_count);
  EXPECT_EQ(lines[7], "--------------------------------");

  const std::filesystem::path icon = host_.folder.path() / "probe" / "00000000000000a1.png";
  // u8string gives UTF-8 whatever the platform's narrow encoding; its char8_t units are copied
  // into a plain string to compare with the report.
  const std::u8string icon_u8 = icon.u8string();
  const std::string icon_text(icon_u8.begin(), icon_u8.end());
  const std::vector<std::string> expected = {
      R"(StartMenu "Visual Studio Code")",
      R"(    launch  File { path: "C:\\VS Code\\Code.exe", args: "", work_dir: "C:\\VS Code" })",
      "    aliases []",
      "    icone   23 bytes -> " + icon_text,
      R"(Store "Terminal")",
      R"(    launch  Shell { target: "shell:AppsFolder\\Microsoft.Terminal!App" })",
      R"(    aliases ["Windows CODE shell"])",
      "    icone   FALHOU",
      R"(AppPaths "Editor")",
      R"(    launch  File { path: "C:\\Tools\\vscode\\ed.exe", args: "--code", work_dir: "" })",
      "    aliases []",
      "    icone   FALHOU",
  };
  // Index 7 is the separator; the three matches take four lines each, 8 to 19.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.begin() + 20), expected);
  EXPECT_EQ(read(icon), R"(PNG:C:\VS Code\Code.exe)");
  // One session for the listing and one for the icon test.
  EXPECT_EQ(host_.sessions_opened, 2);
  EXPECT_EQ(host_.open_sessions, 0);
}

TEST_F(Probe, QueryMatchingNothingPrintsOnlyTheSeparator) {
  const std::vector<std::string> lines = report("zzz");
  expect_summary_and_searches(lines, 1, merged_count);
  EXPECT_EQ(lines[7], "--------------------------------");
  EXPECT_FALSE(std::filesystem::exists(host_.folder.path() / "probe"));
}

TEST_F(Probe, EmptyCatalogueStillPrintsEverySection) {
  // Replaces the fixture's entries; 7 summary lines, the separator, 5 searches and the icon test
  // still make 14.
  host_.sources = {};
  const std::vector<std::string> lines = report("x");
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[0], "Menu Iniciar : 0");
  EXPECT_EQ(lines[5], "Índice final : 0 itens");
  EXPECT_EQ(lines[7], "--------------------------------");
  expect_matches(lines[8], R"(busca chr          [ \d]{5}\dus  \[\])");
  expect_matches(lines[13], R"(ícones       : 0/20 em \d+ms \(0 bytes no total\))");
}

TEST(ProbeQuery, IsTheArgumentAfterTheFirstProbe) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    std::optional<std::string> query;
  };
  // The word after the first --probe is taken as it is, even another --probe. A missing query and
  // a missing --probe both give nullopt, so the result alone does not tell whether the probe was
  // asked for.
  const Case cases[] = {
      {"query after probe", {"tovima.exe", "--probe", "Code"}, "Code"},
      {"probe last", {"tovima.exe", "--probe"}, std::nullopt},
      {"probe twice", {"tovima.exe", "--probe", "--probe"}, "--probe"},
      {"first probe counts", {"tovima.exe", "--probe", "a", "--probe", "b"}, "a"},
      {"probe after other arguments", {"tovima.exe", "x", "--probe", "y"}, "y"},
      {"no probe", {"tovima.exe", "Code"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(probe_query(c.arguments), c.query);
  }
}

}  // namespace
}  // namespace tovima::app
