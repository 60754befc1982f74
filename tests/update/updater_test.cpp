/*
 * Runs Updater against a fake platform that serves canned bodies by address and records requests,
 * size limits and paces, along with an installer's start and the launcher's exit. check() fetches
 * the description from the endpoints and yields a newer release, nothing, or an error;
 * download_and_install() takes such a release, fetches the package, verifies it and starts it. The
 * tests compare the returned status with the fake's records, so they also show what was not done.
 * Those records add up over a platform's life, so exact comparisons need a fresh platform or a
 * cleared list.
 */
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
// The last segment has to equal the file name in the signature's trusted comment, or check()
// refuses the offer.
constexpr const char* k_package_url = "https://updates.example/tovima-1.0.2-setup.exe";

// The version and the signature vary separately, so a test can offer a version that the signature
// was not made for.
std::string description(std::string_view version, std::string_view signature_file = fixtures::release_1_0_2) {
  return fixtures::release_description(version, k_package_url, signature_file);
}

UpdaterConfig config() {
  // The installed version lies between the signed fixtures 1.0.0 and 1.0.2, which gives the tests
  // an older and a newer release without further setup.
  return {"1.0.1",
          {k_endpoint},
          std::string(fixtures::release_key_setting),
          {"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART"},
          TransferLimits{}};
}

// The updater works through the caller's platform, which must outlive it and holds the records to
// compare. EXPECT is used because ASSERT returns without a value, which does not compile in a
// function that returns one.
Updater make(FakePlatform& platform, const UpdaterConfig& settings = config()) {
  base::Result<Updater> updater = Updater::create(settings, platform);
  EXPECT_TRUE(updater.ok()) << updater.error();
  return std::move(updater).value();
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
    base::Result<Updater> updater = Updater::create(c.settings, platform);
    ASSERT_FALSE(updater.ok());
    EXPECT_NE(updater.error().find(c.reason), std::string::npos);
  }
}

// A newer version is reported only with a signature made for it; an older or the same
// version is nothing to install, however validly signed.
TEST(Updater, ReportsOnlyANewerVersion) {
  struct Case {
    const char* offered;
    bool newer;
  };
  // In semantic versioning a pre-release ranks below its release, so 1.0.1-rc.1 is older than
  // 1.0.1, and build metadata after the plus sign does not count, so 1.0.1+rebuilt equals it.
  // These offers and 1.0.1 itself carry the signature of 1.0.2 and still give no error: an offer
  // that is not newer is dropped before the mismatch matters.
  const Case cases[] = {{"1.0.2", true}, {"1.0.1", false}, {"1.0.0", false}, {"1.0.1-rc.1", false},
                        {"1.0.1+rebuilt", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offered);
    FakePlatform platform;
    // Each offer comes with the validly signed package of what it offers, or of 1.0.2.
    platform.bodies[k_endpoint] =
        description(c.offered, std::string_view(c.offered) == "1.0.0" ? fixtures::release_1_0_0 : fixtures::release_1_0_2);
    const auto result = make(platform).check();
    ASSERT_TRUE(result.ok()) << result.error();
    const auto& release = result.value();
    EXPECT_EQ(release.has_value(), c.newer);
    if (release) {
      EXPECT_EQ(release->version, c.offered);
    }
    // The braces make a vector with this limit as its one element, not a vector of that many:
    // exactly one fetch took place, under the description's size limit.
    EXPECT_EQ(platform.limits, std::vector<std::size_t>{max_release_description_bytes});
  }
}

// The description is unsigned: a newer version is taken only when the signature's verified
// trusted comment names it and the package's file.
TEST(Updater, RefusesANewerOfferThatTheSignatureDoesNotVouchFor) {
  std::string forged_comment(fixtures::release_1_0_2);
  // 13 is the length of "version:1.0.2", so only the last digit changes. The text now agrees with
  // the offered 1.0.3, but minisign's global signature covers the trusted comment, so the edit
  // must fail verification.
  forged_comment.replace(forged_comment.find("version:1.0.2"), 13, "version:1.0.3");
  struct Case {
    const char* name;
    const char* offered;
    std::string signature_file;
    const char* reason;
  };
  const Case cases[] = {
      {"an old signed package offered as new", "1.0.2", std::string(fixtures::release_1_0_0),
       "the package is signed as version 1.0.0, but the release description offers 1.0.2"},
      {"the signed version offered as a later one", "1.0.3", std::string(fixtures::release_1_0_2),
       "the package is signed as version 1.0.2, but the release description offers 1.0.3"},
      {"signed for another file", "1.0.2", std::string(fixtures::release_1_0_2_other_file),
       "the package is signed as tovima-1.0.2-other.exe, but the release description names \"tovima-1.0.2-setup.exe\""},
      {"a comment of another form", "1.0.2", std::string(fixtures::release_old_comment_form),
       "the signature's trusted comment \"tovima 1.0.2 tovima-1.0.2-setup.exe\" is not of the form "
       "\"tovima-release version:<version> file:<file name>\""},
      {"a comment changed after signing", "1.0.3", forged_comment, "the signature's trusted comment does not verify"},
      {"signed by another key", "1.0.2", std::string(fixtures::prehashed_by_b),
       "the package was signed with key A71A35806906DA8F, not with the configured key 1BE14CC54724A374"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform platform;
    platform.bodies[k_endpoint] = description(c.offered, c.signature_file);
    platform.bodies[k_package_url] = std::string(fixtures::package);
    const auto result = make(platform).check();
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error(), c.reason);
    // Nothing is downloaded for it.
    EXPECT_EQ(platform.requests, std::vector<std::string>{k_endpoint});
  }
}

// The file named in the comment is the last segment of the package's address, whatever
// folder or query it has.
TEST(Updater, TakesTheFileNameFromThePackageAddress) {
  struct Case {
    const char* url;
    bool accepted;
  };
  // The query is cut off before the name is taken, a closing slash leaves no matching last
  // segment, and .bak makes a different name because the whole name must match.
  const Case cases[] = {
      {"https://cdn.example/a/b/tovima-1.0.2-setup.exe?token=1", true},
      {"https://cdn.example/tovima-1.0.2-setup.exe/", false},
      {"https://cdn.example/other/tovima-1.0.2-setup.exe.bak", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    FakePlatform platform;
    platform.bodies[k_endpoint] = fixtures::release_description("1.0.2", c.url);
    const auto result = make(platform).check();
    EXPECT_EQ(result.ok(), c.accepted);
  }
}

TEST(Updater, CheckPassesErrorsOnAndTriesTheNextEndpoint) {
  // One platform serves three rounds: first nothing, which the fake answers with a connection
  // error; then text that is no description; last a good description behind a first endpoint that
  // is down.
  FakePlatform platform;
  const auto unreachable = make(platform).check();
  ASSERT_FALSE(unreachable.ok());
  EXPECT_EQ(unreachable.error(), "could not connect to updates.example");

  platform.bodies[k_endpoint] = "<html>not found</html>";
  const auto garbage = make(platform).check();
  ASSERT_FALSE(garbage.ok());
  EXPECT_NE(garbage.error().find("invalid release description"), std::string::npos);

  UpdaterConfig two = config();
  two.endpoints = {"https://down.example/latest.json", k_endpoint};
  // The earlier rounds left their requests here, and the comparison below wants only this round's
  // two, in order.
  platform.requests.clear();
  platform.bodies[k_endpoint] = description("1.0.2");
  const auto second = make(platform, two).check();
  ASSERT_TRUE(second.ok());
  EXPECT_TRUE(second.value().has_value());
  EXPECT_EQ(platform.requests, (std::vector<std::string>{"https://down.example/latest.json", k_endpoint}));
}

// Obtains a release the way check() reports it, on a platform of its own, so that the caller's
// records hold only the installation. The signature must vouch for 1.0.2 and the package's file
// name; otherwise check() gives an error and there is no release to take out.
ReleaseDescription release_with(std::string_view signature_file) {
  FakePlatform platform;
  platform.bodies[k_endpoint] = description("1.0.2", signature_file);
  return *make(platform).check().value();
}

// The configured switches, then the one that tells the installer to start the launcher
// again (the launcher ends right after starting it).
TEST(Updater, StartsAVerifiedInstallerWithTheSwitchesAndEnds) {
  for (const std::string_view signature : {fixtures::release_1_0_2, fixtures::release_1_0_2_legacy}) {
    FakePlatform platform;
    platform.bodies[k_package_url] = std::string(fixtures::package);
    EXPECT_EQ(make(platform).download_and_install(release_with(signature)), std::nullopt);
    ASSERT_TRUE(platform.started_with);
    EXPECT_EQ(*platform.started_with,
              (std::vector<std::string>{"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART", "/UPDATE"}));
    EXPECT_TRUE(platform.exited);
    EXPECT_EQ(platform.downloaded_name, "tovima-1.0.2-setup.exe");
    EXPECT_EQ(platform.limits, std::vector<std::size_t>{max_package_bytes});
  }
}

// The description within its deadline, the package at its minimum rate: the figures of
// TransferLimits unless the settings give others.
TEST(Updater, BoundsTheDescriptionByItsDeadlineAndThePackageByItsRate) {
  FakePlatform platform;
  platform.bodies[k_endpoint] = description("1.0.2");
  platform.bodies[k_package_url] = std::string(fixtures::package);
  const Updater updater = make(platform);
  updater.download_and_install(*updater.check().value());
  // One pace for each fetch, in order: the description from check(), then the package. ASSERT
  // stops the test here, since the lines below index into the list.
  ASSERT_EQ(platform.paces.size(), 2u);
  EXPECT_TRUE(platform.paces[0].is_deadline());
  EXPECT_EQ(platform.paces[0].span(), std::chrono::seconds(60));
  EXPECT_FALSE(platform.paces[1].is_deadline());
  EXPECT_EQ(platform.paces[1].bytes_per_second(), 4096u);
  EXPECT_EQ(platform.paces[1].span(), std::chrono::seconds(30));

  UpdaterConfig quick = config();
  // In order: the description's deadline, the package's minimum bytes per second, and the window
  // that rate is judged over. Each differs from its default (60 s, 4096, 30 s), so a setting that
  // was ignored would show.
  quick.limits = {std::chrono::milliseconds(1500), 100, std::chrono::milliseconds(2000)};
  FakePlatform other;
  other.bodies[k_endpoint] = description("1.0.2");
  other.bodies[k_package_url] = std::string(fixtures::package);
  const Updater quick_updater = make(other, quick);
  quick_updater.download_and_install(*quick_updater.check().value());
  ASSERT_EQ(other.paces.size(), 2u);
  EXPECT_EQ(other.paces[0].span(), std::chrono::milliseconds(1500));
  EXPECT_EQ(other.paces[1].bytes_per_second(), 100u);
  EXPECT_EQ(other.paces[1].span(), std::chrono::milliseconds(2000));
}

TEST(Updater, NeverStartsWhatDidNotVerify) {
  std::string tampered(fixtures::package);
  // The length stays the same and only the last byte differs, so comparing sizes would not reveal
  // the change.
  tampered.back() = '!';
  struct Case {
    const char* name;
    std::optional<std::string> package;  // nothing: the download fails
    std::string_view signature_file;
    const char* reason;
    // Whether a request is made before the failure. A wrong key, a wrong version or an unreadable
    // signature must stop the installation before the download; tampered content can show only
    // once the package is there.
    bool downloads;
  };
  const Case cases[] = {
      {"tampered package", tampered, fixtures::release_1_0_2, "the package's signature does not verify", true},
      {"signed by another key", std::string(fixtures::package), fixtures::prehashed_by_b,
       "not with the configured key", false},
      {"an old signed package", std::string(fixtures::package), fixtures::release_1_0_0,
       "the package is signed as version 1.0.0", false},
      {"unreadable signature", std::string(fixtures::package), "untrusted comment: x\n", "invalid package signature",
       false},
      {"download fails", std::nullopt, fixtures::release_1_0_2, "could not connect", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform platform;
    if (c.package) platform.bodies[k_package_url] = *c.package;
    // Handed straight to the installation, as a caller other than check() could.
    ReleaseDescription release = release_with(fixtures::release_1_0_2);
    // Put in after check(), which would have refused a release signed with another key or for
    // another version. The field takes the signature file encoded as base64.
    release.signature = fixtures::base64(c.signature_file);
    const UpdateStatus status = make(platform).download_and_install(release);
    ASSERT_TRUE(status);
    EXPECT_NE(status->find(c.reason), std::string::npos) << *status;
    EXPECT_EQ(platform.requests.empty(), !c.downloads);
    EXPECT_FALSE(platform.started_with);
    EXPECT_FALSE(platform.exited);
  }
}

TEST(Updater, InstallsNothingOlderOrTheSameHoweverValidlySigned) {
  FakePlatform platform;
  platform.bodies["https://updates.example/tovima-1.0.0-setup.exe"] = std::string(fixtures::package);
  // Built by hand because check() does not report an older release. The package is served and
  // signed, so the installation has to compare the versions itself, and do so before it requests
  // anything.
  ReleaseDescription old;
  old.version = "1.0.0";
  old.url = parse_https_url("https://updates.example/tovima-1.0.0-setup.exe").value();
  old.signature = fixtures::base64(fixtures::release_1_0_0);
  const UpdateStatus status = make(platform).download_and_install(old);
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, "version 1.0.0 is not newer than the installed one");
  EXPECT_TRUE(platform.requests.empty());
  EXPECT_FALSE(platform.started_with);
}

TEST(Updater, StaysWhenTheInstallerCannotStart) {
  FakePlatform platform;
  platform.bodies[k_package_url] = std::string(fixtures::package);
  // Makes the fake's start of the installer fail. The launcher must then keep running: it may exit
  // only after a successful start, or neither program would be left.
  platform.start_error = "could not start the installer: access denied";
  const UpdateStatus status = make(platform).download_and_install(release_with(fixtures::release_1_0_2));
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, "could not start the installer: access denied");
  EXPECT_FALSE(platform.exited);
}

}  // namespace
}  // namespace tovima::update
