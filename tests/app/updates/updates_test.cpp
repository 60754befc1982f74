/*
 * Drives the update check, the installation and the idle test against a fake platform that serves
 * bodies by address and records requests, installer arguments and the exit. A test first puts a
 * release on offer, then runs the operation on the shared context and turns its outcome into a
 * command reply. It judges both the reply and what the platform recorded, since a correct reply
 * alone would not show an unwanted download or installer start.
 */
#include "app/updates/updates.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/embedded_assets.h"
#include "support/fake_app.h"
#include "support/fake_update_platform.h"
#include "update/minisign_fixtures.h"

namespace tovima::app {
namespace {

namespace fixtures = update::fixtures;

constexpr const char* k_endpoint = "https://tovima.sarvint.com/releases/latest.json";
constexpr const char* k_package = "https://tovima.sarvint.com/releases/tovima-1.0.2-setup.exe";
const std::vector<std::string> k_switches = {"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART"};

class Updates : public testing::Test {
 protected:
  Updates()
      : state_(std::make_shared<AppState>(base::Settings{}, search::Catalog{}, model::Usage{})),
        context_{app_,
                 state_,
                 {"1.0.1", {k_endpoint}, std::string(fixtures::release_key_setting), k_switches, {}},
                 platform_} {}

  // Both bodies sit under fixed addresses, so a second offer replaces the first. The package bytes
  // stay the same for each version; only the version and signature in the description change, and
  // the default signature goes with 1.0.2.
  void offer(const char* version, std::string_view signature = fixtures::release_1_0_2) {
    platform_.bodies[k_endpoint] = fixtures::release_description(version, k_package, signature);
    platform_.bodies[k_package] = std::string(fixtures::package);
  }
  void add_launcher(bool visible) {
    desktop::WindowDeclaration main;
    main.label = "main";
    app_.add_window(main).visible = visible;
  }

  test_support::FakeApp app_;
  test_support::FakeUpdatePlatform platform_;
  SharedAppState state_;
  // Has to stay below the members it is built from: members are initialised in the order of their
  // declaration, whatever the order of the initialiser list.
  UpdateContext context_;
};

// The configured key, endpoint and own version are usable: the updater can be set up from
// them, and it asks the product's own address.
TEST_F(Updates, TheApplicationConfigurationSetsUpTheUpdater) {
  // Uses the configuration built from the embedded assets, not the fixture's own, so a wrong value
  // in the shipped configuration fails here.
  const update::UpdaterConfig config = updater_config(app_context(embedded_asset_table()));
  EXPECT_EQ(config.current_version, "1.0.1");
  EXPECT_EQ(config.endpoints, std::vector<std::string>{k_endpoint});
  EXPECT_EQ(config.installer_args, k_switches);
  const base::Result<update::Updater> updater = update::Updater::create(config, platform_);
  ASSERT_TRUE(updater.ok()) << updater.error();
  // The outcome is ignored: nothing is on offer, so the check cannot succeed, but the request is
  // recorded all the same.
  updater.value().check();
  EXPECT_EQ(platform_.requests, std::vector<std::string>{k_endpoint});
}

TEST_F(Updates, CheckAnswersTheNewerVersionNullOrTheError) {
  // Nothing has been offered yet, so the fetch itself fails and its error becomes the reply.
  EXPECT_EQ(check_update_reply(check_for_update(context_)).error, "could not connect to tovima.sarvint.com");
  EXPECT_FALSE(check_update_reply(check_for_update(context_)).ok);

  // Equal to the running version 1.0.1, so it is not newer: the reply is a success with a null
  // value, distinct from an error.
  offer("1.0.1");
  const desktop::CommandReply none = check_update_reply(check_for_update(context_));
  ASSERT_TRUE(none.ok);
  EXPECT_TRUE(none.value.is_null());

  offer("1.0.2");
  const desktop::CommandReply newer = check_update_reply(check_for_update(context_));
  ASSERT_TRUE(newer.ok);
  EXPECT_EQ(newer.value, nlohmann::json("1.0.2"));
  // It neither installs nor touches any window.
  EXPECT_FALSE(platform_.started_with);
  EXPECT_TRUE(app_.calls().empty());
}

TEST_F(Updates, InstallAnswersNullWithoutDownloadingWhenNothingIsNewer) {
  offer("1.0.0", fixtures::release_1_0_0);
  const desktop::CommandReply reply = install_update_reply(install_available_update(context_));
  ASSERT_TRUE(reply.ok);
  EXPECT_TRUE(reply.value.is_null());
  // Only the description was fetched; 1.0.0 is older than 1.0.1, so the package is never
  // requested.
  EXPECT_EQ(platform_.requests, std::vector<std::string>{k_endpoint});
}

TEST_F(Updates, InstallChecksAgainAndInstallsAtOnceEvenWithTheLauncherVisible) {
  add_launcher(true);
  offer("1.0.2");
  install_update_reply(install_available_update(context_));
  // The installation makes its own check first, so the description is requested before the package
  // even though no check was run beforehand.
  EXPECT_EQ(platform_.requests, (std::vector<std::string>{k_endpoint, k_package}));
  // The configured switches come first and in order; "/UPDATE" is not among them and is added by
  // the installation.
  EXPECT_EQ(platform_.started_with,
            (std::vector<std::string>{"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART", "/UPDATE"}));
  EXPECT_TRUE(platform_.exited);
  EXPECT_TRUE(app_.window("main")->visible);  // not hidden for the install
}

TEST_F(Updates, InstallAnswersTheErrorOfAPackageThatDoesNotVerify) {
  // The package is unchanged but the signature was made with another key, so the failure shows up
  // at verification and the installer is not started.
  offer("1.0.2", fixtures::prehashed_by_b);
  const desktop::CommandReply reply = install_update_reply(install_available_update(context_));
  EXPECT_FALSE(reply.ok);
  EXPECT_EQ(reply.error,
            "the package was signed with key A71A35806906DA8F, not with the configured key 1BE14CC54724A374");
  EXPECT_FALSE(platform_.started_with);
}

// A job that ended abnormally still answers, with an error of its own.
TEST_F(Updates, AnInterruptedJobIsAnsweredAsAnError) {
  // The outer optional says whether the job produced an outcome at all. Empty, it becomes an
  // error; this differs from an outcome that holds no version, which means that nothing is newer.
  EXPECT_EQ(check_update_reply(or_interrupted(std::optional<update::CheckOutcome>())).error,
            "the update check was interrupted");
  EXPECT_EQ(install_update_reply(or_interrupted(std::optional<update::UpdateStatus>())).error,
            "the update was interrupted");
  const desktop::CommandReply passed_on =
      check_update_reply(or_interrupted(std::optional<update::CheckOutcome>(std::optional<std::string>("1.0.2"))));
  ASSERT_TRUE(passed_on.ok);
  EXPECT_EQ(passed_on.value, nlohmann::json("1.0.2"));
}

TEST_F(Updates, IdleMeansNoIndexRunAndNoVisibleLauncher) {
  struct Case {
    const char* name;
    bool indexing;
    std::optional<bool> launcher;  // nothing: no launcher window
    bool idle;
  };
  // Idle needs both conditions: no index run and no visible launcher. A missing window counts as
  // hidden, so it is idle without an index run and not idle during one.
  const Case cases[] = {
      {"hidden launcher", false, false, true},
      {"visible launcher", false, true, false},
      {"hidden launcher during an index run", true, false, false},
      {"no launcher window", false, std::nullopt, true},
      {"no launcher window during an index run", true, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A separate fake for each case, because some cases need an app without a launcher window.
    test_support::FakeApp app;
    if (c.launcher) {
      desktop::WindowDeclaration main;
      main.label = "main";
      app.add_window(main).visible = *c.launcher;
    }
    state_->indexing.store(c.indexing);
    // Combines the case's own app with the fixture's state, so the indexing flag stored just above
    // is the one the idle test reads.
    const UpdateContext context{app, state_, context_.config, platform_};
    EXPECT_EQ(is_idle_for_update(context), c.idle);
  }
}

}  // namespace
}  // namespace tovima::app
