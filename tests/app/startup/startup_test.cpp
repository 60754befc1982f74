/*
 * Writes chosen index, usage and settings files into a temporary folder, loads them, builds the
 * start-up state and looks at the result. Loading and building are always chained: the loaded
 * files go straight into the builder, which returns the shared state together with the settings
 * and the source lists. The tests pin down what a missing, damaged or valid file leads to, and
 * that start-up leaves the folder as it found it.
 */
#include "app/startup/startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "base/file_io.h"
#include "index/index_file.h"
#include "support/temp_dir.h"

namespace {

using tovima::app::build_startup_state;
using tovima::app::load_startup_files_from;
using tovima::model::Entry;
using tovima::model::SourceKind;
using tovima::model::Sources;
using tovima::test_support::TempDir;

// The launch target is derived from the identifier, so `id` is copied rather than moved:
// "00000000000000a1" gives "shell:00000000000000a1".
Entry item(SourceKind source, std::string id, std::string name) {
  Entry e;
  e.id = id;
  e.name = std::move(name);
  e.source = source;
  e.launch = tovima::model::ShellLaunch{"shell:" + id};
  return e;
}

// One item in each of the five lists.
Sources five_lists() {
  Sources s;
  s[0].push_back(item(SourceKind::StartMenu, "00000000000000a1", "Notepad"));
  s[1].push_back(item(SourceKind::Store, "00000000000000b2", "Calculator"));
  s[2].push_back(item(SourceKind::AppPaths, "00000000000000c3", "Word"));
  s[3].push_back(item(SourceKind::System, "00000000000000d4", "Control Panel"));
  s[4].push_back(item(SourceKind::SettingsPages, "00000000000000e5", "Display"));
  return s;
}

// Three launches of the item ending in a1, which is Notepad in the first list of `five_lists`.
const char* const kUsage = R"({"items":{"00000000000000a1":{"count":3,"last":1700000000}},"queries":{}})";

// Every file of the folder with its bytes, to show that start-up wrote nothing.
std::map<std::string, std::string> snapshot(const std::filesystem::path& dir) {
  // Keyed by path, so comparing two snapshots reveals a file that was added, removed or changed. A
  // file that cannot be read gets a marker text instead of dropping out.
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    files[entry.path().string()] = tovima::base::read_file(entry.path()).value_or("<unreadable>");
  }
  return files;
}

TEST(Startup, AnEmptyDataFolderGivesDefaultsAndAnEmptyCatalogue) {
  TempDir dir;
  const auto capture = build_startup_state(load_startup_files_from(dir.path()));
  EXPECT_EQ(capture.settings, tovima::base::Settings{});
  EXPECT_EQ(capture.state->settings.copy(), tovima::base::Settings{});
  EXPECT_EQ(capture.state->catalog.read()->size(), 0u);
  EXPECT_TRUE(capture.state->usage.lock()->stats().items.empty());
  for (const auto& list : capture.sources) EXPECT_TRUE(list.empty());
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));  // nothing created either
}

TEST(Startup, StartValuesOfTheSharedState) {
  TempDir dir;
  dir.write_file("index.bin", tovima::index::encode_index(five_lists(), 1700000000));
  dir.write_file("usage.json", kUsage);
  const auto capture = build_startup_state(load_startup_files_from(dir.path()));
  const auto& state = *capture.state;
  EXPECT_EQ(state.last_stats.copy(), tovima::index::IndexStats{});
  EXPECT_EQ(state.last_query.copy(), "");
  EXPECT_EQ(state.icon_service.get(), nullptr);
  EXPECT_EQ(state.index_requests.get(), nullptr);
  EXPECT_EQ(state.show_guard.load(), 0u);
  EXPECT_EQ(state.drag_guard.load(), 0u);
  EXPECT_FALSE(state.indexing.load());
  EXPECT_EQ(state.catalog.read()->size(), 5u);
  // `at` throws when the item is missing, so the test also fails if the statistics were not loaded
  // at all.
  EXPECT_EQ(state.usage.lock()->stats().items.at("00000000000000a1").count, 3u);
  EXPECT_EQ(capture.sources, five_lists());
}

TEST(Startup, DamagedOrForeignFilesGiveDefaultsWithoutAWrite) {
  std::string other_version = tovima::index::encode_index(five_lists(), 1700000000);
  // One changed byte at the front is enough to have the index refused, although everything after
  // it is still intact.
  other_version[0] = static_cast<char>(other_version[0] + 1);
  std::string truncated = tovima::index::encode_index(five_lists(), 1700000000);
  // Keeps the first half, so the file begins correctly and then breaks off.
  truncated.resize(truncated.size() / 2);
  struct Case {
    const char* name;
    const char* settings;
    std::string index;
    const char* usage;
  };
  // In the first case the settings and usage are well formed, so the empty catalogue is due to the
  // index alone. The last index is built with an explicit length of 3, because its final byte is a
  // NUL that would otherwise end the string.
  const Case cases[] = {
      {"index of another version", R"({"hotkey":"Ctrl+K"})", other_version, kUsage},
      {"truncated index", "{", truncated, "not json"},
      {"garbage everywhere", "\xff\xfe", std::string("\xfe\xff\x00", 3), "[]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    dir.write_file("settings.json", c.settings);
    dir.write_file("index.bin", c.index);
    dir.write_file("usage.json", c.usage);
    // Taken after the test's own writes and before loading, so any difference at the end comes
    // from start-up.
    const auto before = snapshot(dir.path());
    const auto capture = build_startup_state(load_startup_files_from(dir.path()));
    EXPECT_EQ(capture.state->catalog.read()->size(), 0u);
    for (const auto& list : capture.sources) EXPECT_TRUE(list.empty());
    EXPECT_EQ(snapshot(dir.path()), before);
  }
}

TEST(Startup, TheFirstCatalogueFollowsTheStoredSourceSwitches) {
  TempDir dir;
  dir.write_file("index.bin", tovima::index::encode_index(five_lists(), 1700000000));
  // Only the Start Menu switch is on, so of the five stored items just Notepad reaches the
  // catalogue.
  dir.write_file("settings.json",
                 R"({"sources":{"start_menu":true,"store":false,"app_paths":false,"system":false,"settings_pages":false}})");
  const auto capture = build_startup_state(load_startup_files_from(dir.path()));
  ASSERT_EQ(capture.state->catalog.read()->size(), 1u);
  EXPECT_EQ(capture.state->catalog.read()->entries[0].name, "Notepad");
  EXPECT_EQ(capture.sources, five_lists());  // all five lists still go to the indexer
  EXPECT_FALSE(capture.settings.sources.store);
}

}  // namespace
