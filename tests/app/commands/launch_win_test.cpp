// A whole "launch" as the program runs it: the program's dispatcher with Wine's own shell
// starts a real program, and the launch is counted in the real "usage.json".
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/startup/program_commands.h"
#include "index/usage_file.h"
#include "search/catalog.h"
#include "support/fake_app.h"
#include "support/recorded_reply.h"
#include "support/started_program_win.h"
#include "support/temp_dir.h"
#include "update/system_update_platform.h"

namespace tovima::app {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using test_support::appears_within_seconds;
using test_support::system_folder;

std::uint32_t launches_of(const model::Usage& usage, const std::string& id) {
  const auto found = usage.items.find(id);
  return found == usage.items.end() ? 0 : found->second.count;
}

// Puts the statistics file of the test prefix back as it was.
class RestoredUsage {
 public:
  RestoredUsage() : saved_(index::load_usage()) {}
  RestoredUsage(const RestoredUsage&) = delete;
  RestoredUsage& operator=(const RestoredUsage&) = delete;
  ~RestoredUsage() { index::write_usage(saved_); }
  const model::Usage& saved() const { return saved_; }

 private:
  model::Usage saved_;
};

TEST(LaunchWinTest, StartsARealProgramAndCountsItInUsageJson) {
  test_support::TempDir dir;
  // An identifier of this run only, so that the statistics already in the file (kept, as
  // the program keeps them) cannot make the count.
  const std::string id = "launch-test-" + std::to_string(::GetCurrentProcessId()) + "-" +
                         std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  model::Entry entry;
  entry.id = id;
  entry.name = "Command Prompt";
  entry.launch = model::FileLaunch{system_folder() + "\\cmd.exe", "/c echo started> marker.txt", dir.path().string()};
  const RestoredUsage restored;
  const model::Usage& before = restored.saved();
  const auto state = std::make_shared<AppState>(base::Settings{}, search::prepare_search_items({entry}), before);
  *state->last_query.lock() = "Command";

  test_support::FakeApp app;
  desktop::WindowDeclaration launcher;
  launcher.label = "main";
  app.add_window(launcher).visible = true;
  ProgramCommands commands(state, update::UpdaterConfig{"1.0.0", {}, "", {}, {}}, update::make_system_update_platform());
  const desktop::CommandHandler dispatcher = commands.dispatcher(app);

  test_support::RecordedReplies replies;
  ASSERT_TRUE(dispatcher({"launch", json{{"id", id}, {"elevated", false}}, replies.responder("launch")}));
  ASSERT_TRUE(replies.wait_for(1));
  const desktop::CommandReply reply = replies.all().front();
  ASSERT_TRUE(reply.ok) << reply.error;

  // cmd ran in the item's folder with the item's arguments: its relative output landed there.
  EXPECT_TRUE(appears_within_seconds(dir / "marker.txt", 20));
  const auto calls = app.calls();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "hide main"), calls.end());
  const model::Usage after = index::load_usage();
  EXPECT_EQ(launches_of(after, id), 1u);
  ASSERT_EQ(after.queries.count("command"), 1u);
  EXPECT_EQ(after.queries.at("command").at(id), 1u);
  // Nothing of what the file held before was lost.
  for (const auto& [known, stat] : before.items) EXPECT_EQ(launches_of(after, known), stat.count) << known;
}

}  // namespace
}  // namespace tovima::app
