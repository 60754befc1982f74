// A slow update server under Wine: real WinHTTP against the test server's answers that
// never come (/stall/), trickle their headers (/trickle-headers/) or trickle their body
// (/trickle-body/), one byte every half second, for as long as the server runs (5
// minutes). The deadline and the rate are the updater's own, made short here so that the
// tests do not wait a minute; the time bounds below only tell "ended by the limit" from
// "ran on with the server".
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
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

TEST_F(SlowServer, APackageBelowTheMinimumRateEndsInAnError) {
  TransferLimits limits;
  limits.package_min_rate = 1000;
  limits.package_rate_window = milliseconds(2000);
  const base::Result<Updater> made =
      Updater::create(test_server::test_config(server() + "/slow-package.json", limits), platform_);
  ASSERT_TRUE(made.ok());
  const Updater& updater = made.value();
  const auto checked = updater.check();
  ASSERT_TRUE(checked.ok()) << checked.error();
  ASSERT_TRUE(checked.value());

  const auto started = std::chrono::steady_clock::now();
  const UpdateStatus status = updater.download_and_install(*checked.value());
  EXPECT_LT(seconds_since(started), seconds(8));
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, "the download from " + server() +
                              "/trickle-body/tovima-1.0.2-setup.exe was slower than 1000 bytes per second for 2 seconds");
  EXPECT_FALSE(platform_.exited);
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
