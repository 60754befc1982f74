// The updater end to end under Wine against local HTTPS servers that
// update_over_https.sh starts: real WinHTTP, a real download into a private temporary
// folder, real signature checks and a real start of a stand-in installer. Only the final
// exit of the process is replaced, so the test survives a successful install.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "update/download_folder.h"
#include "update/updater.h"
#include "update_wine/test_server_win.h"

namespace tovima::update {
namespace {

namespace fs = std::filesystem;
using test_server::env;
using test_server::server;
using test_server::was_requested;

class UpdateOverHttps : public testing::Test {
 protected:
  void SetUp() override {
    if (server().empty()) GTEST_SKIP() << "run by update_over_https.sh";
    // Each test's stand-in installer reports to a file of its own.
    log_ = test_server::use_installer_log_of_this_test();
  }
  void TearDown() override { ::SetEnvironmentVariableW(L"TOVIMA_TEST_INSTALLER_LINGER_MS", nullptr); }

  Updater updater(const std::string& endpoint) {
    base::Result<Updater> made = Updater::create(test_server::test_config(endpoint), platform_);
    EXPECT_TRUE(made.ok());
    return std::move(made).value();
  }

  std::string installer_report(std::chrono::seconds patience) const {
    return test_server::installer_report(log_, patience);
  }

  test_server::ExitRecordingPlatform platform_;
  fs::path log_;
};

TEST_F(UpdateOverHttps, FindsVerifiesAndInstallsTheNewerRelease) {
  const Updater found_by = updater(server() + "/latest.json");
  const auto checked = found_by.check();
  ASSERT_TRUE(checked.ok()) << checked.error();
  const auto& release = checked.value();
  ASSERT_TRUE(release);
  EXPECT_EQ(release->version, "1.0.2");

  const UpdateStatus status = found_by.download_and_install(*release);
  ASSERT_FALSE(status) << *status;
  EXPECT_TRUE(platform_.exited);
  EXPECT_EQ(installer_report(std::chrono::seconds(30)), "/VERYSILENT\n/SUPPRESSMSGBOXES\n/NORESTART\n/UPDATE\n");
}

TEST_F(UpdateOverHttps, NeverStartsATamperedPackage) {
  const Updater found_by = updater(server() + "/tampered.json");
  const auto checked = found_by.check();
  ASSERT_TRUE(checked.ok()) << checked.error();
  ASSERT_TRUE(checked.value());

  const UpdateStatus status = found_by.download_and_install(*checked.value());
  ASSERT_TRUE(status);
  EXPECT_EQ(*status, "the package's signature does not verify");
  EXPECT_FALSE(platform_.exited);
  // Had it been started, it would have reported well within this time (see the test above).
  EXPECT_EQ(installer_report(std::chrono::seconds(3)), "(no report)");
}

// An older or the same version, validly signed for what it is, is nothing to install:
// the check answers nothing and the package is never asked for.
TEST_F(UpdateOverHttps, RefusesAnOlderOrTheSameVersion) {
  struct Case {
    const char* description;
    const char* package;
  };
  const Case cases[] = {{"/same.json", "/tovima-1.0.1-setup.exe"}, {"/old.json", "/tovima-1.0.0-setup.exe"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    const auto checked = updater(server() + c.description).check();
    ASSERT_TRUE(checked.ok()) << checked.error();
    EXPECT_FALSE(checked.value());
    EXPECT_TRUE(was_requested(c.description));
    EXPECT_FALSE(was_requested(c.package));
  }
}

// The description is not signed; the signature's trusted comment is. An offer that the
// comment does not name exactly is refused before its package is downloaded.
TEST_F(UpdateOverHttps, RefusesAnOfferThatTheTrustedCommentDoesNotName) {
  struct Case {
    const char* description;
    const char* package;
    const char* error;
  };
  const Case cases[] = {
      {"/replay.json", "/tovima-1.0.0-setup.exe",
       "the package is signed as version 1.0.0, but the release description offers 9.9.9"},
      {"/renamed.json", "/renamed-setup.exe",
       "the package is signed as tovima-1.0.2-setup.exe, but the release description names \"renamed-setup.exe\""},
      {"/other-form.json", "/tovima-1.0.3-setup.exe",
       "the signature's trusted comment \"test release\" is not of the form "
       "\"tovima-release version:<version> file:<file name>\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    const auto checked = updater(server() + c.description).check();
    ASSERT_FALSE(checked.ok());
    EXPECT_EQ(checked.error(), c.error);
    EXPECT_FALSE(was_requested(c.package));
  }
  EXPECT_FALSE(platform_.exited);
  EXPECT_EQ(installer_report(std::chrono::seconds(1)), "(no report)");
}

TEST_F(UpdateOverHttps, FollowsARedirectOnTheSameServer) {
  const auto checked = updater(server() + "/redirect-to-latest").check();
  ASSERT_TRUE(checked.ok()) << checked.error();
  EXPECT_TRUE(checked.value());
}

TEST_F(UpdateOverHttps, RefusesWhatIsNotASoundHttpsAnswer) {
  struct Case {
    std::string endpoint;
    std::string reason;
  };
  const Case cases[] = {
      {env("TOVIMA_TEST_UNTRUSTED_SERVER") + "/latest.json",
       "could not connect to " + env("TOVIMA_TEST_UNTRUSTED_SERVER") + "/latest.json: "},
      {server() + "/redirect-to-http", "refused a redirect from " + server() + "/redirect-to-http"},
      {server() + "/missing.json", server() + "/missing.json answered HTTP 404"},
      {server() + "/big.json", "larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endpoint);
    const auto checked = updater(c.endpoint).check();
    ASSERT_FALSE(checked.ok());
    EXPECT_NE(checked.error().find(c.reason), std::string::npos) << checked.error();
  }
}

TEST_F(UpdateOverHttps, RefusesPlainHttpBeforeConnecting) {
  std::string plain = server();
  plain.replace(0, 5, "http");  // "https://localhost:N" -> "http://localhost:N"
  const base::Result<Updater> made = Updater::create(test_server::test_config(plain + "/latest.json"), platform_);
  ASSERT_FALSE(made.ok());
  EXPECT_NE(made.error().find("only https addresses are allowed"), std::string::npos);
}

fs::path temporary_folder() {
  wchar_t temp[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, temp);
  return fs::path(std::wstring(temp, length));
}

std::set<fs::path> download_folders() {
  std::set<fs::path> folders;
  for (const fs::directory_entry& entry : fs::directory_iterator(temporary_folder())) {
    if (entry.is_directory() && is_download_folder_name(entry.path().filename().string())) folders.insert(entry.path());
  }
  return folders;
}

// The next start removes the folders that earlier updates left, but not the one whose
// installer still runs, nor anything not of ours.
TEST_F(UpdateOverHttps, RemovesEarlierDownloadFoldersButNotTheOneInUse) {
  const fs::path temp = temporary_folder();
  const fs::path earlier = temp / "tovima-update-00000000000000e1";
  const fs::path lookalike = temp / "tovima-update-notes";
  const fs::path with_subfolder = temp / "tovima-update-00000000000000e2";
  fs::create_directories(earlier);
  std::ofstream(earlier / "tovima-1.0.1-setup.exe") << "installed long ago";
  fs::create_directories(lookalike);
  std::ofstream(lookalike / "keep.txt") << "not ours";
  fs::create_directories(with_subfolder / "inner");

  // An update whose installer goes on running from its download folder for a while.
  const std::set<fs::path> before = download_folders();
  ::SetEnvironmentVariableW(L"TOVIMA_TEST_INSTALLER_LINGER_MS", L"4000");
  const Updater found_by = updater(server() + "/latest.json");
  const auto checked = found_by.check();
  ASSERT_TRUE(checked.ok()) << checked.error();
  const UpdateStatus status = found_by.download_and_install(*checked.value());
  ASSERT_FALSE(status) << *status;
  fs::path in_use;
  for (const fs::path& folder : download_folders()) {
    if (!before.count(folder)) in_use = folder;
  }
  ASSERT_FALSE(in_use.empty());

  platform_.remove_leftover_downloads();
  EXPECT_FALSE(fs::exists(earlier));
  EXPECT_TRUE(fs::exists(in_use / "tovima-1.0.2-setup.exe"));
  EXPECT_TRUE(fs::exists(lookalike / "keep.txt"));
  EXPECT_TRUE(fs::exists(with_subfolder / "inner"));

  // Once the installer has ended, the next start removes its folder too.
  EXPECT_EQ(installer_report(std::chrono::seconds(30)), "/VERYSILENT\n/SUPPRESSMSGBOXES\n/NORESTART\n/UPDATE\n");
  for (int attempt = 0; attempt < 100 && fs::exists(in_use); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    platform_.remove_leftover_downloads();
  }
  EXPECT_FALSE(fs::exists(in_use));
  fs::remove_all(lookalike);
  fs::remove_all(with_subfolder);
}

}  // namespace
}  // namespace tovima::update
