// A slow update server under Wine: real WinHTTP against the test server's answers that
// never come (/stall/), trickle their headers (/trickle-headers/) or trickle their body
// (/trickle-body/), one byte every half second, for as long as the server runs (5
// minutes); a package that stops after its start (/stall-body/); and one that comes
// slowly but steadily (/paced/). The deadline and the rate are the updater's own, made
// short here so that the tests do not wait minutes; the time bounds below tell "ended by
// the limit" from "ran on with the server" or "ended early".
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/startup/program_commands.h"
#include "search/catalog.h"
#include "support/fake_app.h"
#include "support/recorded_reply.h"
#include "support/started_program_win.h"
#include "support/temp_dir.h"
#include "update_wine/test_server_win.h"

namespace tovima::update {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using test_server::server;

class SlowServer : public testing::Test {
 protected:
  void SetUp() override {
    if (server().empty()) GTEST_SKIP() << "run by update_over_https.sh";
  }

  test_server::ExitRecordingPlatform platform_;
};

seconds seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<seconds>(std::chrono::steady_clock::now() - start);
}

TEST_F(SlowServer, TheDescriptionEndsInAnErrorAtItsDeadline) {
  const char* paths[] = {"/stall/latest.json", "/trickle-headers/latest.json", "/trickle-body/latest.json"};
  TransferLimits limits;
  limits.description_deadline = milliseconds(3000);
  for (const char* path : paths) {
    SCOPED_TRACE(path);
    const std::string endpoint = server() + path;
    const base::Result<Updater> made = Updater::create(test_server::test_config(endpoint, limits), platform_);
    ASSERT_TRUE(made.ok());
    const auto started = std::chrono::steady_clock::now();
    const auto checked = made.value().check();
    // The deadline, plus at most one of the trickle's half-second gaps and Wine's pace.
    EXPECT_LT(seconds_since(started), seconds(8));
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.error(), "no complete answer from " + endpoint + " within 3 seconds");
  }
}

// The package's floor in these tests: 3,000 bytes per second over windows of 1.5 seconds.
// The stand-in installer (about 198 kB) that paced-package.json offers at 30,000 bytes per
// second, ten times the floor, takes about 6.6 seconds: more than four windows.
constexpr std::uint64_t test_floor = 3000;
constexpr milliseconds test_window{1500};
// How long after the pace's limit a transfer that breaks it may still run: the last read's
// return and the server's and Wine's own pace under a busy machine.
constexpr milliseconds test_margin{1000};

struct TimedDownload {
  UpdateStatus status;
  milliseconds took;
};

// Checks `description` (which must offer an update) and downloads and installs what it
// offers, under the test's floor; what the download ended with and how long it took.
TimedDownload download_offered_by(const std::string& description, UpdatePlatform& platform) {
  TransferLimits limits;
  limits.package_min_rate = test_floor;
  limits.package_rate_window = test_window;
  const base::Result<Updater> made = Updater::create(test_server::test_config(server() + description, limits), platform);
  if (!made.ok()) return {"the updater could not be made: " + made.error(), {}};
  const auto checked = made.value().check();
  if (!checked.ok()) return {"the check failed: " + checked.error(), {}};
  if (!checked.value()) return {std::string("the check offered nothing"), {}};
  const auto started = std::chrono::steady_clock::now();
  UpdateStatus status = made.value().download_and_install(*checked.value());
  return {std::move(status),
          std::chrono::duration_cast<milliseconds>(std::chrono::steady_clock::now() - started)};
}

// A healthy download is not cut at the end of a window: at ten times the floor it goes on
// across every window it needs and installs.
TEST_F(SlowServer, APackageAtTenTimesTheFloorCompletesAcrossManyWindowsAndInstalls) {
  const std::filesystem::path log = test_server::use_installer_log_of_this_test();
  const TimedDownload download = download_offered_by("/paced-package.json", platform_);
  ASSERT_FALSE(download.status) << *download.status << " after " << download.took.count() << " ms";
  EXPECT_GT(download.took, 4 * test_window);
  EXPECT_TRUE(platform_.exited);
  EXPECT_EQ(test_server::installer_report(log, seconds(30)), "/VERYSILENT\n/SUPPRESSMSGBOXES\n/NORESTART\n/UPDATE\n");
}

// A package below the floor ends in the error once a whole window has passed below it,
// and not before: a trickle of two bytes a second at the first window's end, a stall one
// window after its last byte (the first 10 kB, sent at once).
TEST_F(SlowServer, APackageBelowTheFloorEndsWithinOneWindow) {
  const char* cases[][2] = {{"/slow-package.json", "/trickle-body/tovima-1.0.2-setup.exe"},
                            {"/stalled-package.json", "/stall-body/tovima-1.0.2-setup.exe"}};
  for (const auto& [description, package] : cases) {
    SCOPED_TRACE(description);
    const TimedDownload download = download_offered_by(description, platform_);
    ASSERT_TRUE(download.status);
    EXPECT_EQ(*download.status, "the download from " + server() + package +
                                    " was slower than 3000 bytes per second for 1500 ms");
    EXPECT_GE(download.took, test_window);
    EXPECT_LT(download.took, test_window + test_margin);
    EXPECT_FALSE(platform_.exited);
  }
}

// The program's own commands and runtime: four update calls (more than the runtime has
// workers) hang on a server that never answers, and a "launch" meanwhile is answered and
// its item starts. The hanging calls end at the deadline with its error.
TEST_F(SlowServer, ALaunchIsAnsweredAndStartsWhileFourUpdateCallsHang) {
  test_support::TempDir dir;
  model::Entry entry;
  entry.id = "slow-server-launch";
  entry.name = "Command Prompt";
  entry.launch = model::FileLaunch{test_support::system_folder() + "\\cmd.exe", "/c echo started> marker.txt",
                                   dir.path().string()};
  const auto state = std::make_shared<app::AppState>(base::Settings{}, search::prepare_search_items({entry}), model::Usage{});
  const std::string endpoint = server() + "/stall/latest.json";
  TransferLimits limits;
  limits.description_deadline = milliseconds(10'000);
  test_support::FakeApp app;
  app::ProgramCommands commands(state, test_server::test_config(endpoint, limits),
                                std::make_unique<test_server::ExitRecordingPlatform>());
  const desktop::CommandHandler dispatcher = commands.dispatcher(app);

  test_support::RecordedReplies updates;
  for (const char* name : {"check_update", "install_update", "check_update", "install_update"}) {
    ASSERT_TRUE(dispatcher({name, nlohmann::json::object(), updates.responder(name)}));
  }
  // The server holds the first of them.
  for (int attempt = 0; attempt < 100 && !test_server::was_requested("/stall/latest.json"); ++attempt) {
    std::this_thread::sleep_for(milliseconds(50));
  }
  ASSERT_TRUE(test_server::was_requested("/stall/latest.json"));

  test_support::RecordedReplies launched;
  ASSERT_TRUE(dispatcher({"launch", nlohmann::json{{"id", entry.id}, {"elevated", false}}, launched.responder("launch")}));
  ASSERT_TRUE(launched.wait_for(1));
  EXPECT_TRUE(updates.all().empty());  // still hanging when the launch was answered
  EXPECT_TRUE(launched.all().front().ok) << launched.all().front().error;
  EXPECT_TRUE(test_support::appears_within_seconds(dir / "marker.txt", 20));

  // One check for both "check_update" calls, then one installation, whose own fresh check
  // hangs again, for both "install_update" calls.
  ASSERT_TRUE(updates.wait_for(4, seconds(40)));
  for (const desktop::CommandReply& reply : updates.all()) {
    EXPECT_EQ(reply.error, "no complete answer from " + endpoint + " within 10 seconds");
  }
}

}  // namespace
}  // namespace tovima::update
