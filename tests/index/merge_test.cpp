/*
 * Checks how entries from five sources become one list without duplicates, and how the surviving
 * name and aliases are chosen. Small builders make entries, sources_of sorts them into the list of
 * their source, and merge_sources gives the merged vector, which is compared in order. An entry
 * joins an earlier one by its launch key, meaning target and arguments without regard to case; a
 * tool from the System source can also join by path alone, then by folded name. The last tests
 * check name_quality and remove_all, the scoring and alias clean-up rules, on their own.
 */
#include "index/merge.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

using tovima::base::SourceToggles;
using tovima::model::Entry;
using tovima::model::FileLaunch;
using tovima::model::ItemKind;
using tovima::model::list_of;
using tovima::index::merge_sources;
using tovima::index::name_quality;
using tovima::index::remove_all;
using tovima::model::ShellLaunch;
using tovima::model::SourceKind;
using tovima::model::Sources;
using Aliases = std::vector<std::string>;

// Common base of the builders below. The subtitle is derived from the id, so entries with
// different ids also carry different subtitles, and a merged entry shows which input it came from.
Entry make_entry(SourceKind source, ItemKind kind, std::string id, std::string name,
                 tovima::model::Launch launch, Aliases aliases = {}) {
  Entry e;
  e.id = std::move(id);
  e.name = std::move(name);
  // Reads e.id because the parameter id has already been moved from.
  e.subtitle = "subtitle of " + e.id;
  e.kind = kind;
  e.launch = std::move(launch);
  e.aliases = std::move(aliases);
  e.source = source;
  return e;
}

Entry shortcut(std::string id, std::string name, std::string path, std::string args = "",
               Aliases aliases = {}) {
  return make_entry(SourceKind::StartMenu, ItemKind::App, std::move(id), std::move(name),
                    FileLaunch{std::move(path), std::move(args), ""}, std::move(aliases));
}
// Has the same kind and launch form as a shortcut; only the source differs. That difference
// decides the order in the output and which entry counts as the first occurrence.
Entry app_path(std::string id, std::string name, std::string path) {
  return make_entry(SourceKind::AppPaths, ItemKind::App, std::move(id), std::move(name),
                    FileLaunch{std::move(path), "", ""});
}
Entry tool(std::string id, std::string name, std::string path, std::string args = "",
           Aliases aliases = {}) {
  return make_entry(SourceKind::System, ItemKind::System, std::move(id), std::move(name),
                    FileLaunch{std::move(path), std::move(args), ""}, std::move(aliases));
}
Entry shell_tool(std::string id, std::string name, std::string target) {
  return make_entry(SourceKind::System, ItemKind::System, std::move(id), std::move(name),
                    ShellLaunch{std::move(target)});
}
Entry store_app(std::string id, std::string name, std::string target) {
  return make_entry(SourceKind::Store, ItemKind::Store, std::move(id), std::move(name),
                    ShellLaunch{std::move(target)});
}
// Shares ItemKind::System with the tools, but its source is SettingsPages. The cases expect the
// wider matching by path and name for the System source only, so two pages both called "Display"
// stay apart.
Entry settings_page(std::string id, std::string name, std::string target) {
  return make_entry(SourceKind::SettingsPages, ItemKind::System, std::move(id), std::move(name),
                    ShellLaunch{std::move(target)});
}

// The kept entry as the merge should leave it: its first occurrence, renamed and aliased.
Entry kept_as(Entry first, std::string name, Aliases aliases) {
  // first is a copy, so the entries shared between cases stay unchanged. Id, subtitle, kind,
  // launch and source are carried over, which is how the cases demand that a merge touches nothing
  // but name and aliases.
  first.name = std::move(name);
  first.aliases = std::move(aliases);
  return first;
}

// Each entry goes to the list of its own source, keeping the given order within a list.
Sources sources_of(const std::vector<Entry>& entries) {
  Sources sources;
  // Any interleaving of different sources in the given vector is lost here; only the order within
  // one source reaches the merge.
  for (const Entry& e : entries) list_of(sources, e.source).push_back(e);
  return sources;
}

// Relies on a default-constructed SourceToggles having each source on; the two helpers after it
// switch off one source from that state.
SourceToggles all_on() { return SourceToggles{}; }
SourceToggles start_menu_off() {
  SourceToggles t;
  t.start_menu = false;
  return t;
}
SourceToggles system_off() {
  SourceToggles t;
  t.system = false;
  return t;
}
SourceToggles all_off() { return SourceToggles{false, false, false, false, false}; }

const std::string notepad = "C:\\Windows\\notepad.exe";
const std::string cmd = "C:\\Windows\\System32\\cmd.exe";
const std::string calc_app = "shell:AppsFolder\\Microsoft.WindowsCalculator_8wekyb3d8bbwe!App";

}  // namespace

namespace tovima::index {
// Readable failure output: the fields that the merge decides.
void PrintTo(const Entry& e, std::ostream* os) {
  *os << "{id " << e.id << ", name '" << e.name << "', aliases [";
  // Aliases are printed in stored order because the comparisons are order-sensitive: the same
  // aliases in another order fail.
  for (const std::string& a : e.aliases) *os << "'" << a << "' ";
  *os << "]}";
}
}  // namespace tovima::index

namespace {

// One row of the table. The input may mix sources freely, while expected must follow the output
// order: Start Menu, Store, App Paths, System, settings pages.
struct MergeCase {
  const char* name;
  std::vector<Entry> input;
  SourceToggles toggles;
  std::vector<Entry> expected;
};

// The named entries are those used by several rows or picked to differ in exactly one respect.
// Rows that need a one-off combination build it in place.
std::vector<MergeCase> merge_cases() {
  // "Notepad (x64)" scores 100 - 6 - 15 - 1 = 78 for its two digits, its bracket and its length of
  // 13, against 100 for "Notepad". The plain name must therefore win whichever of the two comes
  // first.
  const Entry np_machine = shortcut("m1", "Notepad (x64)", notepad);
  const Entry np_user = shortcut("u1", "Notepad", notepad);
  // Both names score 100 and the paths differ only in case, so the two merge on a tie and the
  // earlier name has to stay.
  const Entry paint_a = shortcut("a", "Paint", "C:\\p.exe");
  const Entry paint_b = shortcut("b", "Tinta", "c:\\P.EXE");
  // The "/k" gives this shortcut a different launch key from cmd_tool, which has no arguments. The
  // two can meet only through their common path, and only because cmd_tool is a tool.
  const Entry cmd_admin = shortcut("s", "Cmd", cmd, "/k");
  const Entry cmd_tool = tool("t", "Command Prompt", cmd);
  const Entry snip_store = store_app("st", "Snipping Tool", "shell:AppsFolder\\Snip!App");
  // Neither target nor path matches the Store app, so only the folded name can join them. The
  // tool's spelling wins, and its own alias "snip" comes before the displaced name "Snipping
  // Tool".
  const Entry snip_tool = tool("tl", "Snipping tool", "C:\\Windows\\System32\\SnippingTool.exe",
                               "", {"snip"});
  const Entry page_a = settings_page("pa", "Display", "ms-settings:display");
  const Entry page_b = settings_page("pb", "Display", "ms-settings:easeofaccess-display");
  // Same path and no arguments on both sides, so an App Paths entry merges here by launch key, the
  // only way open to it.
  const Entry calc_sm = shortcut("c1", "Calc", "C:\\Calc\\calc.exe");
  const Entry calc_ap = app_path("c2", "calc.exe", "C:\\Calc\\calc.exe");
  // This name scores 100 - 15 - 8 - 2 = 75 and "Control Panel" scores 99, yet the tool's name must
  // stay. A name set by a tool is no longer open to comparison by quality, although a later tool
  // may still replace it.
  const Entry ctl_tool = shell_tool("ct", "CONTROL PANEL (CLASSIC)", "shell:ControlPanelFolder");
  const Entry ctl_page = settings_page("cp", "Control Panel", "SHELL:controlpanelfolder");

  // The alias order is easiest to follow in the "once each" row. Entry s starts with [Editor];
  // merging u keeps the name "Notepad" and adds u's name, then those of its aliases that are new,
  // giving [Editor, Notepad (x64), Bloco]. The tool then renames the entry to "Editor": the old
  // name goes to the end and the new name leaves the list, so [Notepad (x64), Bloco, Notepad]
  // remains.
  return {
      {"two shortcuts to one target become one; the better name wins",
       {np_machine, np_user},
       all_on(),
       {kept_as(np_machine, "Notepad", {"Notepad (x64)"})}},
      {"the better name is kept when it comes first",
       {np_user, np_machine},
       all_on(),
       {kept_as(np_user, "Notepad", {"Notepad (x64)"})}},
      {"equal quality keeps the first name",
       {paint_a, paint_b},
       all_on(),
       {kept_as(paint_a, "Paint", {"Tinta"})}},
      {"an identical name adds no alias",
       {shortcut("x", "Notepad", notepad), shortcut("y", "Notepad", notepad)},
       all_on(),
       {shortcut("x", "Notepad", notepad)}},
      {"a name differing only in case is an alias",
       {shortcut("x", "Notepad", notepad), shortcut("y", "notepad", notepad)},
       all_on(),
       {shortcut("x", "Notepad", notepad, "", {"notepad"})}},
      {"different arguments stay apart",
       {shortcut("x", "Notepad", notepad, "a.txt"), shortcut("y", "Notepad", notepad, "b.txt")},
       all_on(),
       {shortcut("x", "Notepad", notepad, "a.txt"), shortcut("y", "Notepad", notepad, "b.txt")}},
      {"empty and blank arguments differ",
       {shortcut("x", "Notepad", notepad, ""), shortcut("y", "Notepad", notepad, " ")},
       all_on(),
       {shortcut("x", "Notepad", notepad, ""), shortcut("y", "Notepad", notepad, " ")}},
      {"targets compare without case",
       {shortcut("x", "Notepad", "C:\\Windows\\notepad.exe", "/A"),
        shortcut("y", "Editor", "c:\\windows\\NOTEPAD.EXE", "/a")},
       all_on(),
       {shortcut("x", "Notepad", "C:\\Windows\\notepad.exe", "/A", {"Editor"})}},
      {"non-ASCII targets compare without case",
       {shortcut("x", "A", "C:\\AÇÃO\\Ágil.exe"), shortcut("y", "B", "c:\\ação\\ágil.EXE")},
       all_on(),
       {shortcut("x", "A", "C:\\AÇÃO\\Ágil.exe", "", {"B"})}},
      {"accents are not folded in targets",
       {shortcut("x", "A", "C:\\acao.exe"), shortcut("y", "B", "C:\\ação.exe")},
       all_on(),
       {shortcut("x", "A", "C:\\acao.exe"), shortcut("y", "B", "C:\\ação.exe")}},
      {"a tool merges by path into a shortcut with other arguments and names it",
       {cmd_admin, cmd_tool},
       all_on(),
       {kept_as(cmd_admin, "Command Prompt", {"Cmd"})}},
      {"a tool's path compares without case",
       {shortcut("s", "Cmd", "c:\\windows\\system32\\CMD.EXE", "/k"), cmd_tool},
       all_on(),
       {kept_as(shortcut("s", "Cmd", "c:\\windows\\system32\\CMD.EXE", "/k"),
                "Command Prompt", {"Cmd"})}},
      {"a tool with the same name as its shortcut adds no alias",
       {shortcut("s", "Command Prompt", cmd, "/k"), cmd_tool},
       all_on(),
       {shortcut("s", "Command Prompt", cmd, "/k")}},
      {"a tool merges by folded name into a Store app, which keeps its target and kind",
       {snip_store, snip_tool},
       all_on(),
       {kept_as(snip_store, "Snipping tool", {"snip", "Snipping Tool"})}},
      {"a tool names an entry even with a worse name",
       {shortcut("s", "Calculator", "C:\\Calc\\calc.exe"),
        tool("t", "CALCULATOR (x64)", "C:\\Calc\\calc.exe")},
       all_on(),
       {shortcut("s", "CALCULATOR (x64)", "C:\\Calc\\calc.exe", "", {"Calculator"})}},
      {"a tool merges into an earlier tool by name",
       {tool("t1", "Task Manager", "C:\\a\\taskmgr.exe"),
        tool("t2", "Task manager!", "C:\\b\\taskmgr.exe")},
       all_on(),
       {tool("t1", "Task manager!", "C:\\a\\taskmgr.exe", "", {"Task Manager"})}},
      {"a shell-target tool merges by name",
       {shortcut("s", "Control Panel", "C:\\Windows\\System32\\control.exe"),
        shell_tool("t", "Control panel", "shell:ControlPanelFolder")},
       all_on(),
       {shortcut("s", "Control panel", "C:\\Windows\\System32\\control.exe", "",
                 {"Control Panel"})}},
      {"a tool prefers its launch key over the path map",
       {shortcut("a", "A", cmd, "/k"), shortcut("b", "B", cmd, ""), cmd_tool},
       all_on(),
       {shortcut("a", "A", cmd, "/k"),
        shortcut("b", "Command Prompt", cmd, "", {"B"})}},
      {"a tool prefers the path map over the name map",
       {shortcut("a", "Command Prompt", "C:\\other.exe"), shortcut("b", "B", cmd, "/k"),
        cmd_tool},
       all_on(),
       {shortcut("a", "Command Prompt", "C:\\other.exe"),
        shortcut("b", "Command Prompt", cmd, "/k", {"B"})}},
      {"the first entry with a path keeps the path key",
       {shortcut("a", "A", cmd, "/k"), shortcut("b", "B", cmd, "/c"), cmd_tool},
       all_on(),
       {shortcut("a", "Command Prompt", cmd, "/k", {"A"}), shortcut("b", "B", cmd, "/c")}},
      {"the first entry with a name keeps the name key",
       {shortcut("a", "Paint!", "C:\\1.exe"), shortcut("b", "paint", "C:\\2.exe"),
        tool("t", "Paint", "C:\\3.exe")},
       all_on(),
       {shortcut("a", "Paint", "C:\\1.exe", "", {"Paint!"}), shortcut("b", "paint", "C:\\2.exe")}},
      {"an unmatched tool stands alone",
       {cmd_admin, tool("t", "Registry Editor", "C:\\Windows\\regedit.exe")},
       all_on(),
       {cmd_admin, tool("t", "Registry Editor", "C:\\Windows\\regedit.exe")}},
      {"App Paths never merges by path",
       {cmd_admin, app_path("p", "cmd.exe", cmd)},
       all_on(),
       {cmd_admin, app_path("p", "cmd.exe", cmd)}},
      {"App Paths never merges by name",
       {shortcut("s", "Calculator", "C:\\a.exe"), app_path("p", "Calculator", "C:\\b.exe")},
       all_on(),
       {shortcut("s", "Calculator", "C:\\a.exe"), app_path("p", "Calculator", "C:\\b.exe")}},
      {"App Paths merges by launch key",
       {calc_sm, calc_ap},
       all_on(),
       {kept_as(calc_sm, "Calc", {"calc.exe"})}},
      {"settings pages with one name and two targets stay apart",
       {page_a, page_b},
       all_on(),
       {page_a, page_b}},
      {"a later entry never renames a tool",
       {ctl_tool, ctl_page},
       all_on(),
       {kept_as(ctl_tool, "CONTROL PANEL (CLASSIC)", {"Control Panel"})}},
      {"with the Start Menu off an App Paths duplicate stands for itself",
       {calc_sm, calc_ap},
       start_menu_off(),
       {calc_ap}},
      {"with the tools off nothing merges by path or name",
       {cmd_admin, cmd_tool, page_a},
       system_off(),
       {cmd_admin, page_a}},
      {"all sources off give nothing",
       {calc_sm, calc_ap, cmd_tool, snip_store, page_a},
       all_off(),
       {}},
      {"lists are taken in source order",
       {page_a, cmd_tool, calc_ap, snip_store, calc_sm},
       all_on(),
       {kept_as(calc_sm, "Calc", {"calc.exe"}), snip_store, cmd_tool, page_a}},
      {"aliases of merged entries follow their names, once each",
       {shortcut("s", "Notepad", notepad, "", {"Editor"}),
        shortcut("u", "Notepad (x64)", notepad, "", {"Editor", "Notepad", "Bloco"}),
        tool("t", "Editor", notepad, "/x")},
       all_on(),
       {shortcut("s", "Editor", notepad, "", {"Notepad (x64)", "Bloco", "Notepad"})}},
      {"a renamed entry drops every copy of its new name from the aliases",
       {shortcut("s", "Old", notepad, "", {"New", "New"}), tool("t", "New", notepad, "/x")},
       all_on(),
       {shortcut("s", "New", notepad, "", {"Old"})}},
  };
}

TEST(Merge, EdgeCases) {
  for (const MergeCase& c : merge_cases()) {
    SCOPED_TRACE(c.name);
    const Sources sources = sources_of(c.input);
    // Copied before the merge so that the last check can show that merging left its input
    // unchanged.
    const Sources before = sources;
    EXPECT_EQ(merge_sources(sources, c.toggles), c.expected);
    EXPECT_EQ(sources, before);
  }
}

// Each switch takes away its own source and nothing else; one distinct entry per source
// shows which lists reached the output.
TEST(Merge, EachSwitchTakesAwayOnlyItsOwnSource) {
  // No two of these share a target, a path or a folded name, so nothing can merge and an entry can
  // go missing only through its switch. They are listed in source order, which lets the expected
  // list be built by skipping one of them.
  const std::vector<Entry> input = {
      shortcut("s", "Shortcut", "C:\\s.exe"), store_app("a", "Store", "shell:AppsFolder\\a"),
      app_path("p", "Registered", "C:\\p.exe"), tool("t", "Tool", "C:\\t.exe"),
      settings_page("g", "Page", "ms-settings:g")};
  struct Case {
    const char* name;
    // A pointer to member, so that each row can name the switch it turns off.
    bool SourceToggles::*toggle;
    const char* absent_id;
  };
  const Case cases[] = {
      {"start menu", &SourceToggles::start_menu, "s"},
      {"store", &SourceToggles::store, "a"},
      {"app paths", &SourceToggles::app_paths, "p"},
      {"system", &SourceToggles::system, "t"},
      {"settings pages", &SourceToggles::settings_pages, "g"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SourceToggles toggles;
    // The member access c.toggle binds tighter than the .* operator, so this reads the row's
    // pointer first and then applies it to toggles.
    toggles.*c.toggle = false;
    std::vector<Entry> expected;
    for (const Entry& e : input) {
      if (e.id != c.absent_id) expected.push_back(e);
    }
    EXPECT_EQ(merge_sources(sources_of(input), toggles), expected);
  }
}

TEST(Merge, AliasesNeverHoldTheNameOrRepeat) {
  // A chain of renames through names of rising quality, then tools, on one target.
  const std::vector<Entry> input = {
      shortcut("1", "EDITOR 2024 (BETA)", notepad, "", {"Editor", "Editor"}),
      shortcut("2", "Editor 2024 (beta)", notepad, "", {"EDITOR 2024 (BETA)"}),
      shortcut("3", "Editor", notepad, "", {"Editor 2024 (beta)", "Notepad"}),
      tool("4", "Notepad", notepad, "", {"Editor", "Text"}),
      tool("5", "Text", notepad, "/p", {"Notepad"}),
  };
  const std::vector<Entry> merged = merge_sources(sources_of(input), all_on());
  ASSERT_EQ(merged.size(), 1u);
  const Entry& e = merged[0];
  EXPECT_EQ(e.name, "Text");
  // However often the name changes, the identity remains that of the first occurrence.
  EXPECT_EQ(e.id, "1");
  // A set drops repeats, so equal sizes below mean that no alias occurs twice.
  const std::set<std::string> distinct(e.aliases.begin(), e.aliases.end());
  EXPECT_EQ(distinct.size(), e.aliases.size());
  EXPECT_EQ(distinct.count(e.name), 0u);
  const std::set<std::string> every_other_name = {"EDITOR 2024 (BETA)", "Editor 2024 (beta)",
                                                  "Editor", "Notepad"};
  EXPECT_EQ(distinct, every_other_name);
}

TEST(Merge, SixHundredDistinctEntriesStayDistinct) {
  std::vector<Entry> input;
  for (int i = 0; i < 600; ++i) {
    const std::string n = std::to_string(i);
    // Gives 150 entries of each of four sources. The settings pages all share the name "Page" and
    // differ only in their targets, so merging them by name would lower the count.
    switch (i % 4) {
      case 0: input.push_back(shortcut("s" + n, "Program " + n, "C:\\p\\" + n + ".exe")); break;
      case 1: input.push_back(store_app("a" + n, "App " + n, "shell:AppsFolder\\" + n)); break;
      case 2: input.push_back(app_path("p" + n, n + ".exe", "C:\\q\\" + n + ".exe")); break;
      default: input.push_back(settings_page("g" + n, "Page", "ms-settings:" + n)); break;
    }
  }
  const std::vector<Entry> merged = merge_sources(sources_of(input), all_on());
  ASSERT_EQ(merged.size(), 600u);
  std::set<std::string> ids;
  for (const Entry& e : merged) {
    ids.insert(e.id);
    EXPECT_TRUE(e.aliases.empty());
  }
  EXPECT_EQ(ids.size(), 600u);
}

// Far more keys than the maps first have room for: duplicates met long after their first
// occurrence, in another order, still merge into it, and by the right key.
TEST(Merge, ThousandsOfDuplicatesMergeIntoTheirFirstOccurrence) {
  // The input grows to 8000 entries: 3000 shortcuts, 3000 App Paths duplicates, 1000 tools that
  // match by path and 1000 that match by name. All of them must come down to the 3000 shortcuts.
  constexpr int count = 3000;
  std::vector<Entry> input;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    input.push_back(shortcut("s" + n, "Program " + n, "C:\\p\\" + n + "\\Run.exe"));
  }
  // The test compares before it decrements, so i runs from 2999 down to 0 inside the body.
  for (int i = count; i-- > 0;) {  // same launch key, other case, backwards
    const std::string n = std::to_string(i);
    // This name must always lose, which keeps the expected names simple. For 10, "Program 10"
    // scores 100 - 6 - 1 = 93, while "RUN10.EXE" scores 100 - 6 - 8 = 86 because its letters are
    // all upper case.
    input.push_back(app_path("p" + n, "RUN" + n + ".EXE", "c:\\P\\" + n + "\\RUN.EXE"));
  }
  for (int i = 0; i < count; i += 3) {  // same path, other arguments: by path
    const std::string n = std::to_string(i);
    // The "/t" makes the launch key miss, which leaves the path to find the shortcut.
    input.push_back(tool("t" + n, "Tool " + n, "C:\\P\\" + n + "\\run.exe", "/t"));
  }
  for (int i = 1; i < count; i += 3) {  // another path, same folded name: by name
    const std::string n = std::to_string(i);
    // The path under C:\w belongs to no other entry, so launch key and path both miss. Folding
    // ignores case and treats the hyphen like the blank, so "program-4" finds "Program 4".
    input.push_back(tool("u" + n, "program-" + n, "C:\\w\\" + n + ".exe"));
  }

  const std::vector<Entry> merged = merge_sources(sources_of(input), all_on());
  ASSERT_EQ(merged.size(), static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    SCOPED_TRACE(i);
    const std::string n = std::to_string(i);
    const std::string upper_exe = "RUN" + n + ".EXE";
    // The shortcuts were added first and in order, and Start Menu entries lead the output, so
    // index i means the same program in both lists.
    const Entry& first = input[static_cast<std::size_t>(i)];
    // App Paths entries are merged before tools, so the upper-case name is the first alias and the
    // name displaced by a tool follows. Program 3 becomes "Tool 3", program 4 becomes "program-4",
    // and program 5 has no tool and keeps its name.
    switch (i % 3) {
      case 0: EXPECT_EQ(merged[i], kept_as(first, "Tool " + n, {upper_exe, "Program " + n})); break;
      case 1: EXPECT_EQ(merged[i], kept_as(first, "program-" + n, {upper_exe, "Program " + n})); break;
      default: EXPECT_EQ(merged[i], kept_as(first, "Program " + n, {upper_exe})); break;
    }
  }
}

// The score starts at 100 and loses points for each trait, plus one point for every full ten
// characters. The expected values are written as sums of these parts, so a failing row shows which
// rule broke.
TEST(Merge, NameQuality) {
  constexpr int plain = 100;
  constexpr int per_digit = 3;
  // Charged once per name, however many brackets of either form it holds: "A (b) [c]" scores 85.
  constexpr int bracket = 15;
  // Applies only to a dash with blanks around it. "Paint - Shortcut" scores 100 - 10 - 1 = 89,
  // while "Paint-Shortcut" loses only the point for its length.
  constexpr int dash_suffix = 10;
  // Needs at least four letters, all of them upper case, so "WORD" pays and "CMD" does not. Digits
  // and symbols are passed over: "WORD 365!" scores 100 - 9 - 8 = 83. A single letter that is not
  // upper case, even one without case, lifts the charge.
  constexpr int shouting = 8;
  struct Case {
    const char* name;
    const char* text;
    int expected;
  };
  const Case cases[] = {
      {"plain", "Notepad", plain},
      {"digits and brackets", "Notepad (x64)", plain - 2 * per_digit - bracket - 1},
      {"shouting", "NOTEPAD", plain - shouting},
      {"dash suffix", "Paint - Shortcut", plain - dash_suffix - 1},
      {"square bracket once", "App [beta] [x]", plain - bracket - 1},
      {"both brackets count once", "A (b) [c]", plain - bracket},
      {"hyphen without blanks", "Paint-Shortcut", plain - 1},
      {"three upper-case letters are not shouting", "CMD", plain},
      {"four upper-case letters are", "WORD", plain - shouting},
      {"digits and symbols do not break shouting", "WORD 365!", plain - 3 * per_digit - shouting},
      {"accented upper case shouts", "AÇÃO", plain - shouting},
      {"accented mixed case does not", "Ação", plain},
      {"ordinal indicator is a lower-case letter", "ABCDª", plain},
      {"micro sign is a letter that is not upper case", "ABCDµ", plain},
      {"Greek capitals shout", "ΩΜΕΓΑ", plain - shouting},
      {"uncased letters are not upper case", "ABCD中", plain},
      {"length counts characters, not bytes", "ççççççççç", plain},
      {"ten characters", "abcdefghij", plain - 1},
      {"twenty-five characters", "abcdefghijklmnopqrstuvwxy", plain - 2},
      {"empty", "", plain},
      {"full-width digits are not ASCII digits", "\xEF\xBC\x91", plain},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(name_quality(c.text), c.expected);
  }
}

TEST(Merge, RemoveAll) {
  struct Case {
    const char* name;
    Aliases texts;
    const char* text;
    Aliases expected;
  };
  const Case cases[] = {
      {"every copy, order kept", {"a", "x", "b", "x", "c", "x"}, "x", {"a", "b", "c"}},
      {"absent text", {"a", "b"}, "x", {"a", "b"}},
      {"byte-exact", {"X", "x"}, "x", {"X"}},
      {"everything", {"x", "x"}, "x", {}},
      {"empty list", {}, "x", {}},
  };
  // Taken by value because remove_all edits the list in place and the table is const.
  for (Case c : cases) {
    SCOPED_TRACE(c.name);
    remove_all(c.texts, c.text);
    EXPECT_EQ(c.texts, c.expected);
  }
}

}  // namespace
