// The program's dispatcher as `run` builds it: the shared state, the framework's app, the
// shell jobs and the updater all reach the commands.
#include "app/startup/program_commands.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "index/usage_file.h"
#include "search/catalog.h"
#include "support/fake_app.h"
#include "support/fake_update_platform.h"
#include "support/gated_update_platform.h"
#include "support/recorded_reply.h"
#include "support/scoped_env_var.h"
#include "support/temp_dir.h"
#include "update/minisign_fixtures.h"

namespace tovima::app {
namespace {

using nlohmann::json;
namespace fixtures = update::fixtures;

// The fake platforms find a body by its URL, so these strings are both the updater's configuration
// and the keys the tests fill.
constexpr const char* endpoint = "https://tovima.sarvint.com/releases/latest.json";
constexpr const char* package_url = "https://tovima.sarvint.com/releases/tovima-1.0.2-setup.exe";

// Builds the commands with a one-entry catalogue, 1.0.1 as the running version, a fake update
// platform and a shell whose start_entry only records its arguments. Tests send commands through
// call() and choose what the update server holds through offer().
class ProgramCommandsTest : public ::testing::Test {
 protected:
  ProgramCommandsTest() {
    model::Entry entry;
    entry.id = "notepad";
    entry.name = "Notepad";
    entry.launch = model::FileLaunch{"C:\\Windows\\notepad.exe", "a.txt", "C:\\Work"};
    state_ = std::make_shared<AppState>(base::Settings{}, search::prepare_search_items({entry}), model::Usage{});
    auto platform = std::make_unique<test_support::FakeUpdatePlatform>();
    // Kept before ownership moves to the commands, so that tests can still fill and inspect the
    // platform.
    platform_ = platform.get();
    // Only start_entry is replaced; the other jobs stay the system's.
    ShellJobs shell = system_shell_jobs();
    shell.start_entry = [this](const std::string& file, const std::string& params, const std::string& dir, bool,
                               base::Language) -> std::optional<std::string> {
      started_ = file + "|" + params + "|" + dir;  // read only after the reply arrived
      return std::nullopt;
    };
    commands_ = std::make_unique<ProgramCommands>(
        state_, update::UpdaterConfig{"1.0.1", {endpoint}, std::string(fixtures::release_key_setting), {"/S"}, {}},
        std::move(platform), std::move(shell));
    dispatcher_ = commands_->dispatcher(app_);
  }

  // Replies come through a responder and may arrive after the dispatcher has returned, hence the
  // wait. Without a reply the result is a failure, so that a test goes on to its own checks
  // instead of reading an empty list.
  desktop::CommandReply call(const std::string& name, json args = json::object()) {
    test_support::RecordedReplies replies;
    EXPECT_TRUE(dispatcher_({name, std::move(args), replies.responder(name)})) << name;
    EXPECT_TRUE(replies.wait_for(1)) << name << " was never answered";
    const auto all = replies.all();
    return all.empty() ? desktop::CommandReply::failure("no answer") : all.front();
  }

  void offer(const char* version) {
    platform_->bodies[endpoint] = fixtures::release_description(version, package_url);
    platform_->bodies[package_url] = std::string(fixtures::package);
  }

  // The order of the members matters. data_dir_ needs temp_, and TMPDIR is set before the
  // constructor body builds the commands. Members are destroyed from the last to the first, so the
  // dispatcher and the commands go before started_, app_ and the folder they work with.
  test_support::TempDir temp_;
  test_support::ScopedEnvVar data_dir_{"TMPDIR", temp_.path().string()};
  test_support::FakeApp app_;
  SharedAppState state_;
  test_support::FakeUpdatePlatform* platform_ = nullptr;  // owned by commands_
  std::string started_;
  std::unique_ptr<ProgramCommands> commands_;
  desktop::CommandHandler dispatcher_;
};

TEST_F(ProgramCommandsTest, UpdateCommandsAskTheConfiguredUpdater) {
  // Nothing is offered yet, so the fetch fails; the error names the host, not the whole URL.
  desktop::CommandReply reply = call("check_update");
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.error, "could not connect to tovima.sarvint.com");

  offer("1.0.2");
  reply = call("check_update");
  ASSERT_TRUE(reply.ok) << reply.error;
  EXPECT_EQ(reply.value, "1.0.2");

  // The server now holds the version already running. install_update asks again instead of using
  // the 1.0.2 found above, finds nothing newer and answers null: three requests for the
  // description, none for the package, and no installer started.
  offer("1.0.1");
  reply = call("install_update");
  ASSERT_TRUE(reply.ok) << reply.error;
  EXPECT_TRUE(reply.value.is_null());
  EXPECT_EQ(platform_->requests, (std::vector<std::string>{endpoint, endpoint, endpoint}));
  EXPECT_FALSE(platform_->started_with);
}

// The update loop's first job, queued before its 30-second wait, clears what earlier
// downloads left; a check asked meanwhile comes after it.
TEST(ProgramCommandsUpdates, TheLoopFirstRemovesLeftoverDownloads) {
  auto owned = std::make_unique<test_support::GatedUpdatePlatform>();
  test_support::GatedUpdatePlatform& platform = *owned;
  // Opened at once: here only the order of the jobs matters, not a stall.
  platform.open();
  const auto state = std::make_shared<AppState>(base::Settings{}, search::Catalog{}, model::Usage{});
  test_support::FakeApp app;
  ProgramCommands commands(state, {"1.0.1", {endpoint}, std::string(fixtures::release_key_setting), {"/S"}, {}},
                           std::move(owned));
  const desktop::CommandHandler dispatcher = commands.dispatcher(app);
  // Spawned before the check is sent, so that its first job is ahead in the queue.
  commands.spawn_update_check(app);
  test_support::RecordedReplies replies;
  ASSERT_TRUE(dispatcher({"check_update", json::object(), replies.responder("check_update")}));
  ASSERT_TRUE(replies.wait_for(1));
  EXPECT_EQ(platform.order(), (std::vector<std::string>{"remove leftovers", std::string("fetch ") + endpoint}));
}

// The native data folder follows TMPDIR; the Windows one is the shell's (see the Wine test
// of a whole launch).
#if !defined(_WIN32)
TEST_F(ProgramCommandsTest, LaunchReachesTheSharedStateAndTheGivenShell) {
  *state_->last_query.lock() = "note";
  // With last_query set to "note", the launch is counted twice: once for the item and once for the
  // item under that query. load_usage reads the result back from the folder TMPDIR names.
  const desktop::CommandReply reply = call("launch", json{{"id", "notepad"}, {"elevated", false}});
  ASSERT_TRUE(reply.ok) << reply.error;
  EXPECT_EQ(started_, "C:\\Windows\\notepad.exe|a.txt|C:\\Work");
  const model::Usage saved = index::load_usage();
  ASSERT_EQ(saved.items.count("notepad"), 1u);
  EXPECT_EQ(saved.items.at("notepad").count, 1u);
  EXPECT_EQ(saved.queries.at("note").at("notepad"), 1u);
}

// Four update calls held by a stalled server (more than the runtime has workers) leave
// "launch" its worker: it is answered and its item started while they still wait.
TEST(ProgramCommandsUpdates, StalledUpdatesNeverHoldALaunch) {
  test_support::TempDir temp;
  // The launch saves its usage, so the data folder is moved here too.
  test_support::ScopedEnvVar data_dir{"TMPDIR", temp.path().string()};
  model::Entry entry;
  entry.id = "notepad";
  entry.name = "Notepad";
  entry.launch = model::FileLaunch{"C:\\Windows\\notepad.exe", "", ""};
  const auto state = std::make_shared<AppState>(base::Settings{}, search::prepare_search_items({entry}), model::Usage{});
  auto owned = std::make_unique<test_support::GatedUpdatePlatform>();
  test_support::GatedUpdatePlatform& platform = *owned;
  platform.answers.bodies[endpoint] = fixtures::release_description("1.0.1", package_url);
  // Set by the start job and read by the test, which may be on different threads.
  std::atomic<bool> started{false};
  ShellJobs shell = system_shell_jobs();
  shell.start_entry = [&started](const std::string&, const std::string&, const std::string&, bool,
                                 base::Language) -> std::optional<std::string> {
    started = true;
    return std::nullopt;
  };
  test_support::FakeApp app;
  ProgramCommands commands(state, {"1.0.1", {endpoint}, std::string(fixtures::release_key_setting), {"/S"}, {}},
                           std::move(owned), std::move(shell));
  const desktop::CommandHandler dispatcher = commands.dispatcher(app);

  test_support::RecordedReplies updates;
  for (const char* name : {"check_update", "install_update", "check_update", "install_update"}) {
    ASSERT_TRUE(dispatcher({name, json::object(), updates.responder(name)}));
  }
  // Makes sure a fetch is already waiting at the closed gate before the launch is sent; otherwise
  // the launch could be answered before the stall began.
  ASSERT_TRUE(platform.wait_for_requests(1));

  test_support::RecordedReplies launched;
  ASSERT_TRUE(dispatcher({"launch", json{{"id", "notepad"}, {"elevated", false}}, launched.responder("launch")}));
  EXPECT_TRUE(launched.wait_for(1));
  EXPECT_TRUE(started);
  // No update reply may be there yet, which shows that the launch did not have to wait for one.
  EXPECT_TRUE(updates.all().empty());

  platform.open();
  ASSERT_TRUE(updates.wait_for(4));
  for (const desktop::CommandReply& reply : updates.all()) EXPECT_TRUE(reply.ok) << reply.error;
  // One check for both "check_update" calls, then one installation (whose fresh check
  // found nothing newer) for both "install_update" calls.
  EXPECT_EQ(platform.order(), (std::vector<std::string>{std::string("fetch ") + endpoint, std::string("fetch ") + endpoint}));
}

TEST_F(ProgramCommandsTest, SetSettingsAppliesThePagesRecordAndAnnouncesIt) {
  // The page sends only the keys it knows; the others take their defaults.
  desktop::CommandReply reply = call("set_settings", json{{"next", {{"max_results", 12}, {"accent", "#4c9dff"}}}});
  ASSERT_TRUE(reply.ok) << reply.error;
  // Compared as text, so the order of the keys counts as well as their values.
  const char* stored =
      R"({"hotkey":"Alt+Space","hotkey_alt":null,"autostart":false,"language":"auto",)"
      R"("sources":{"start_menu":true,"store":true,"app_paths":true,"system":true,)"
      R"("settings_pages":true},"chrome":"auto","accent":"#4c9dff","max_results":12})";
  EXPECT_EQ(reply.value.dump(), stored);
  // The record must be in force in memory, saved to the data folder and announced by one event.
  EXPECT_EQ(state_->settings.read()->max_results, 12u);
  EXPECT_EQ(base::load_settings().accent, "#4c9dff");
  ASSERT_EQ(app_.emitted().size(), 1u);
  EXPECT_EQ(app_.emitted()[0].event, "tovima://settings");

  reply = call("set_settings", json{{"next", {{"language", "en"}, {"sources", json::array({false, false, false, false, false})}}}});
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.error, "At least one data source must stay on.");
  // max_results is not in the refused request, and a record put in force would have reset it to
  // its default.
  EXPECT_EQ(state_->settings.read()->max_results, 12u);
}
#endif

}  // namespace
}  // namespace tovima::app
