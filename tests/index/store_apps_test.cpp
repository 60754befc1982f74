/*
 * Checks how items of the Applications folder turn into catalogue entries. The tests build items
 * by hand from a display name and a parsing name, pass them to scan_store_apps and compare the
 * entries that come back. The display name decides whether a packaged item is usable, while the
 * parsing name supplies the identifier, launch target, subtitle and aliases. Expected identifiers
 * go through item_id, so the tests fix which string feeds it and not what the result looks like.
 */
#include "index/store_apps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "index/scan_rules.h"

namespace tovima::index {
namespace {

TEST(AppsFolderItemTest, IsPackagedWhenTheParsingNameHoldsABang) {
  EXPECT_TRUE(make_apps_folder_item("Calculator", "Microsoft.WindowsCalculator_8wekyb3d8bbwe!App")
                  .packaged);
  EXPECT_FALSE(
      make_apps_folder_item("Notepad", "{1AC14E77-02E7-4E5D-B744-2EB1AE5198B7}\\notepad.exe")
          .packaged);
}

TEST(ScanStoreAppsTest, KeepsOnlyPackagedItemsWithUsableNames) {
  struct Case {
    const char* name;
    std::string display;
    std::string parsing;
    bool listed;
  };
  // The three rows refused for their names all have a bang in the parsing name, so only the
  // display name can be the cause. A single space is not empty and passes.
  const Case cases[] = {
      {"packaged app", "Calculator", "Microsoft.WindowsCalculator_8wekyb3d8bbwe!App", true},
      {"desktop program has no bang", "Notepad", "C:\\Windows\\notepad.exe", false},
      {"empty display name", "", "Microsoft.Photos_8wekyb3d8bbwe!App", false},
      {"junk word in the name", "Uninstall Contoso", "Contoso.Tool_abc123!App", false},
      {"junk first word", "Help", "Microsoft.GetHelp_8wekyb3d8bbwe!App", false},
      {"blank name is kept as it comes", " ", "Contoso.Blank_abc!App", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<model::Entry> entries = scan_store_apps({make_apps_folder_item(c.display, c.parsing)});
    EXPECT_EQ(entries.size(), c.listed ? 1u : 0u);
  }
}

TEST(ScanStoreAppsTest, BuildsTheEntryFromTheApplicationId) {
  std::vector<model::Entry> entries = scan_store_apps(
      {make_apps_folder_item("Calculator", "Microsoft.WindowsCalculator_8wekyb3d8bbwe!App")});
  // An assertion that ends the test here keeps entries[0] from reading an empty vector.
  ASSERT_EQ(entries.size(), 1u);
  const model::Entry& entry = entries[0];
  EXPECT_EQ(entry.id, item_id("Microsoft.WindowsCalculator_8wekyb3d8bbwe!App"));
  EXPECT_EQ(entry.name, "Calculator");
  EXPECT_EQ(entry.subtitle, "Microsoft");
  EXPECT_EQ(entry.kind, model::ItemKind::Store);
  EXPECT_EQ(entry.launch,
            model::Launch(model::ShellLaunch{"shell:AppsFolder\\Microsoft.WindowsCalculator_8wekyb3d8bbwe!App"}));
  // The package part ends at the bang and splits at dots and underscores. "App" comes after the
  // bang, so it is no alias although it is long enough.
  EXPECT_EQ(entry.aliases,
            (std::vector<std::string>{"Microsoft", "WindowsCalculator", "8wekyb3d8bbwe"}));
  EXPECT_EQ(entry.source, model::SourceKind::Store);
}

TEST(ScanStoreAppsTest, DerivesIdTargetSubtitleAndAliasesFromTheParsingName) {
  struct Case {
    const char* name;
    std::string parsing;
    // What follows the last backslash, or the whole parsing name if there is none. Differently
    // prefixed spellings of one application therefore share an identifier.
    std::string short_id;
    std::string target;
    // The package up to its first dot. The three-byte minimum for aliases does not apply here:
    // "Ms.X.Paint_ab" gives "Ms" as subtitle but only "Paint" as alias.
    std::string subtitle;
    std::vector<std::string> aliases;
  };
  const Case cases[] = {
      {"no backslash: the whole name is the short id",
       "Contoso.Notes_h4sh!Main",
       "Contoso.Notes_h4sh!Main",
       "shell:AppsFolder\\Contoso.Notes_h4sh!Main",
       "Contoso",
       {"Contoso", "Notes", "h4sh"}},
      {"folder prefix is kept as the target",
       "shell:AppsFolder\\Contoso.Notes_h4sh!Main",
       "Contoso.Notes_h4sh!Main",
       "shell:AppsFolder\\Contoso.Notes_h4sh!Main",
       "Contoso",
       {"Contoso", "Notes", "h4sh"}},
      {"prefix in another case is not the folder prefix",
       "SHELL:APPSFOLDER\\Contoso.Notes_h4sh!Main",
       "Contoso.Notes_h4sh!Main",
       "shell:AppsFolder\\Contoso.Notes_h4sh!Main",
       "Contoso",
       {"Contoso", "Notes", "h4sh"}},
      {"other prefix: target from the last piece",
       "C:\\Packages\\Contoso.Notes_h4sh!Main",
       "Contoso.Notes_h4sh!Main",
       "shell:AppsFolder\\Contoso.Notes_h4sh!Main",
       "Contoso",
       {"Contoso", "Notes", "h4sh"}},
      {"package without dots is its own subtitle",
       "Notes_h4sh!Main",
       "Notes_h4sh!Main",
       "shell:AppsFolder\\Notes_h4sh!Main",
       "Notes_h4sh",
       {"Notes", "h4sh"}},
      {"pieces under three bytes dropped",
       "Ms.X.Paint_ab!App",
       "Ms.X.Paint_ab!App",
       "shell:AppsFolder\\Ms.X.Paint_ab!App",
       "Ms",
       {"Paint"}},
      {"only the first bang ends the package",
       "Contoso.Two_h4sh!A!B",
       "Contoso.Two_h4sh!A!B",
       "shell:AppsFolder\\Contoso.Two_h4sh!A!B",
       "Contoso",
       {"Contoso", "Two", "h4sh"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The display name stays the same in each row, so the differences come from the parsing name
    // alone.
    std::vector<model::Entry> entries = scan_store_apps({make_apps_folder_item("Notes", c.parsing)});
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].id, item_id(c.short_id));
    EXPECT_EQ(entries[0].launch, model::Launch(model::ShellLaunch{c.target}));
    EXPECT_EQ(entries[0].subtitle, c.subtitle);
    EXPECT_EQ(entries[0].aliases, c.aliases);
  }
}

TEST(ScanStoreAppsTest, KeepsEnumerationOrderAndDuplicates) {
  std::vector<model::Entry> entries = scan_store_apps({
      make_apps_folder_item("Beta", "Contoso.Beta_h!App"),
      make_apps_folder_item("Program", "C:\\Tools\\program.exe"),
      make_apps_folder_item("Alpha", "Contoso.Alpha_h!App"),
      make_apps_folder_item("Alpha", "Contoso.Alpha_h!App"),
  });
  // Four items go in and only the desktop program drops out. Beta stays ahead of Alpha, so nothing
  // is sorted.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].name, "Beta");
  EXPECT_EQ(entries[1].name, "Alpha");
  // The repeated item keeps its identifier, so code that keys entries by identifier has to expect
  // repeats.
  EXPECT_EQ(entries[2].id, entries[1].id);
}

}  // namespace
}  // namespace tovima::index
