#include "update/updater.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_update_platform.h"
#include "update/minisign_fixtures.h"

namespace tovima::update {
namespace {

using FakePlatform = test_support::FakeUpdatePlatform;

constexpr const char* k_endpoint = "https://updates.example/releases/latest.json";
constexpr const char* k_package_url = "https://updates.example/tovima-1.0.2-setup.exe";

std::string description(std::string_view version, std::string_view signature_file = fixtures::prehashed_by_a) {
  return fixtures::release_description(version, k_package_url, signature_file);
}

UpdaterConfig config() {
  return {"1.0.1", {k_endpoint}, std::string(fixtures::key_a_setting), {"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART"}};
}

Updater make(FakePlatform& platform, const UpdaterConfig& settings = config()) {
  UpdateResult<Updater> updater = Updater::create(settings, platform);
  EXPECT_TRUE(std::holds_alternative<Updater>(updater)) << std::get<UpdateError>(updater).text;
  return std::get<Updater>(std::move(updater));
}

TEST(Updater, RefusesUnusableSettings) {
  FakePlatform platform;
  struct Case {
    const char* name;
    UpdaterConfig settings;
    const char* reason;
  };
  UpdaterConfig plain_http = config();
  plain_http.endpoints = {"http://updates.example/latest.json"};
  UpdaterConfig no_endpoint = config();
  no_endpoint.endpoints.clear();
  UpdaterConfig bad_key = config();
  bad_key.pubkey = "RWSL6+kAHGAMxjy1dsdKOo2/XBeE7diUfks8xquucOiWSe+DpEbQcjF3";  // the key line alone
  UpdaterConfig bad_version = config();
  bad_version.current_version = "1.0";
  const Case cases[] = {
      {"plain http endpoint", plain_http, "only https addresses are allowed"},
      {"no endpoint", no_endpoint, "no update endpoint"},
      {"key line instead of the key file", bad_key, "invalid update public key"},
      {"own version not semantic", bad_version, "is not a semantic version"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UpdateResult<Updater> updater = Updater::create(c.settings, platform);
    ASSERT_TRUE(std::holds_alternative<UpdateError>(updater));
    EXPECT_NE(std::get<UpdateError>(updater).text.find(c.reason), std::string::npos);
  }
}

TEST(Updater, ReportsOnlyANewerVersion) {
  struct Case {
    const char* offered;
    bool newer;
  };
  const Case cases[] = {{"1.0.2", true}, {"1.1.0", true}, {"1.0.1", false}, {"1.0.0", false},
                        {"1.0.1-rc.1", false}, {"1.0.2-rc.1", true}, {"1.0.1+rebuilt", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offered);
    FakePlatform platform;
    platform.bodies[k_endpoint] = description(c.offered);
    const auto result = make(platform).check();
    ASSERT_TRUE((std::holds_alternative<std::optional<ReleaseDescription>>(result)));
    const auto& release = std::get<std::optional<ReleaseDescription>>(result);
    EXPECT_EQ(release.has_value(), c.newer);
    if (release) {
      EXPECT_EQ(release->version, c.offered);
    }
    EXPECT_EQ(platform.limits, std::vector<std::size_t>{max_release_description_bytes});
  }
}

TEST(Updater, CheckPassesErrorsOnAndTriesTheNextEndpoint) {
  FakePlatform platform;
  const auto unreachable = make(platform).check();
  ASSERT_TRUE(std::holds_alternative<UpdateError>(unreachable));
  EXPECT_EQ(std::get<UpdateError>(unreachable).text, "could not connect to updates.example");

  platform.bodies[k_endpoint] = "<html>not found</html>";
  const auto garbage = make(platform).check();
  ASSERT_TRUE(std::holds_alternative<UpdateError>(garbage));
  EXPECT_NE(std::get<UpdateError>(garbage).text.find("invalid release description"), std::string::npos);

  UpdaterConfig two = config();
  two.endpoints = {"https://down.example/latest.json", k_endpoint};
  platform.requests.clear();
  platform.bodies[k_endpoint] = description("1.0.2");
  const auto second = make(platform, two).check();
  ASSERT_TRUE((std::holds_alternative<std::optional<ReleaseDescription>>(second)));
  EXPECT_TRUE(std::get<std::optional<ReleaseDescription>>(second).has_value());
  EXPECT_EQ(platform.requests, (std::vector<std::string>{"https://down.example/latest.json", k_endpoint}));
}

ReleaseDescription release_with(std::string_view signature_file) {
  FakePlatform platform;
  platform.bodies[k_endpoint] = description("1.0.2", signature_file);
  return *std::get<std::optional<ReleaseDescription>>(make(platform).check());
}

TEST(Updater, StartsAVerifiedInstallerWithTheSwitchesAndEnds) {
  FakePlatform platform;
  platform.bodies[k_package_url] = std::string(fixtures::package);
  EXPECT_EQ(make(platform).download_and_install(release_with(fixtures::prehashed_by_a)), std::nullopt);
  ASSERT_TRUE(platform.started_with);
  EXPECT_EQ(*platform.started_with, (std::vector<std::string>{"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART"}));
  EXPECT_TRUE(platform.exited);
  EXPECT_EQ(platform.downloaded_name, "tovima-1.0.2-setup.exe");
  EXPECT_EQ(platform.limits, std::vector<std::size_t>{max_package_bytes});
}

TEST(Updater, NeverStartsWhatDidNotVerify) {
  std::string tampered(fixtures::package);
  tampered.back() = '!';
  struct Case {
    const char* name;
    std::optional<std::string> package;  // nothing: the download fails
    std::string_view signature_file;
    const char* reason;
    bool downloads;
  };
  const Case cases[] = {
      {"tampered package", tampered, fixtures::prehashed_by_a, "the package's signature does not verify", true},
      {"signed by another key", std::string(fixtures::package), fixtures::prehashed_by_b,
       "not with the configured key", true},
      {"unreadable signature", std::string(fixtures::package), "untrusted comment: x\n", "invalid package signature",
       false},
      {"download fails", std::nullopt, fixtures::prehashed_by_a, "could not connect", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform platform;
    if (c.package) platform.bodies[k_package_url] = *c.package;
    const UpdateStatus status = make(platform).download_and_install(release_with(c.signature_file));
    ASSERT_TRUE(status);
    EXPECT_NE(status->text.find(c.reason), std::string::npos) << status->text;
    EXPECT_EQ(platform.requests.empty(), !c.downloads);
    EXPECT_FALSE(platform.started_with);
    EXPECT_FALSE(platform.exited);
  }
}

TEST(Updater, StaysWhenTheInstallerCannotStart) {
  FakePlatform platform;
  platform.bodies[k_package_url] = std::string(fixtures::package);
  platform.start_error = update_error("could not start the installer: access denied");
  const UpdateStatus status = make(platform).download_and_install(release_with(fixtures::prehashed_by_a));
  ASSERT_TRUE(status);
  EXPECT_EQ(status->text, "could not start the installer: access denied");
  EXPECT_FALSE(platform.exited);
}

}  // namespace
}  // namespace tovima::update
