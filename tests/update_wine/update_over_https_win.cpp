// The updater end to end under Wine against local HTTPS servers that
// update_over_https.sh starts: real WinHTTP, a real download into a private temporary
// folder, real signature checks and a real start of a stand-in installer. Only the final
// exit of the process is replaced, so the test survives a successful install.
//
// The script passes, in the environment: TOVIMA_TEST_SERVER (trusted certificate, in this
// prefix only), TOVIMA_TEST_UNTRUSTED_SERVER (a certificate nobody trusts),
// TOVIMA_TEST_PUBKEY (the test's own minisign key, one-line form) and TOVIMA_TEST_LOGS (a
// folder for the stand-in installer's reports).
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "update/system_update_platform.h"
#include "update/updater.h"

namespace tovima::update {
namespace {

std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// The system's platform, except that the end of the process is only written down.
class ExitRecordingPlatform final : public UpdatePlatform {
 public:
  UpdateResult<std::string> fetch(const HttpsUrl& url, std::size_t max_bytes) override {
    return real_->fetch(url, max_bytes);
  }
  UpdateResult<std::unique_ptr<DownloadedPackage>> download(const HttpsUrl& url, std::size_t max_bytes,
                                                            std::string_view name) override {
    return real_->download(url, max_bytes, name);
  }
  UpdateStatus start_installer(DownloadedPackage& package, const std::vector<std::string>& arguments) override {
    return real_->start_installer(package, arguments);
  }
  void exit_process() override { exited = true; }

  bool exited = false;

 private:
  std::unique_ptr<UpdatePlatform> real_ = make_system_update_platform();
};

class UpdateOverHttps : public testing::Test {
 protected:
  void SetUp() override {
    if (env("TOVIMA_TEST_SERVER").empty()) GTEST_SKIP() << "run by update_over_https.sh";
    // Each test's stand-in installer reports to a file of its own; the child inherits it.
    log_ = std::filesystem::path(env("TOVIMA_TEST_LOGS")) /
           (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".log");
    ::SetEnvironmentVariableW(L"TOVIMA_TEST_INSTALLER_LOG", log_.wstring().c_str());
  }

  UpdaterConfig config(const std::string& endpoint) const {
    return {"1.0.1", {endpoint}, env("TOVIMA_TEST_PUBKEY"), {"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART"}};
  }

  Updater updater(const std::string& endpoint) {
    UpdateResult<Updater> made = Updater::create(config(endpoint), platform_);
    EXPECT_TRUE(std::holds_alternative<Updater>(made));
    return std::get<Updater>(std::move(made));
  }

  // The stand-in installer's report, waited for a bounded time.
  std::string installer_report(std::chrono::seconds patience) const {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < deadline) {
      if (std::filesystem::exists(log_)) {
        std::ifstream in(log_, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "(no report)";
  }

  ExitRecordingPlatform platform_;
  std::filesystem::path log_;
};

TEST_F(UpdateOverHttps, FindsVerifiesAndInstallsTheNewerRelease) {
  const Updater found_by = updater(env("TOVIMA_TEST_SERVER") + "/latest.json");
  const auto checked = found_by.check();
  ASSERT_TRUE((std::holds_alternative<std::optional<ReleaseDescription>>(checked))) << std::get<UpdateError>(checked).text;
  const auto& release = std::get<std::optional<ReleaseDescription>>(checked);
  ASSERT_TRUE(release);
  EXPECT_EQ(release->version, "1.0.2");

  const UpdateStatus status = found_by.download_and_install(*release);
  ASSERT_FALSE(status) << status->text;
  EXPECT_TRUE(platform_.exited);
  EXPECT_EQ(installer_report(std::chrono::seconds(30)), "/VERYSILENT\n/SUPPRESSMSGBOXES\n/NORESTART\n");
}

TEST_F(UpdateOverHttps, NeverStartsATamperedPackage) {
  const Updater found_by = updater(env("TOVIMA_TEST_SERVER") + "/tampered.json");
  const auto checked = found_by.check();
  ASSERT_TRUE((std::holds_alternative<std::optional<ReleaseDescription>>(checked))) << std::get<UpdateError>(checked).text;
  ASSERT_TRUE(std::get<std::optional<ReleaseDescription>>(checked));

  const UpdateStatus status = found_by.download_and_install(*std::get<std::optional<ReleaseDescription>>(checked));
  ASSERT_TRUE(status);
  EXPECT_EQ(status->text, "the package's signature does not verify");
  EXPECT_FALSE(platform_.exited);
  // Had it been started, it would have reported well within this time (see the test above).
  EXPECT_EQ(installer_report(std::chrono::seconds(3)), "(no report)");
}

TEST_F(UpdateOverHttps, AnswersNothingWhenTheReleaseIsNotNewer) {
  const auto checked = updater(env("TOVIMA_TEST_SERVER") + "/same.json").check();
  ASSERT_TRUE((std::holds_alternative<std::optional<ReleaseDescription>>(checked))) << std::get<UpdateError>(checked).text;
  EXPECT_FALSE(std::get<std::optional<ReleaseDescription>>(checked));
}

TEST_F(UpdateOverHttps, FollowsARedirectOnTheSameServer) {
  const auto checked = updater(env("TOVIMA_TEST_SERVER") + "/redirect-to-latest").check();
  ASSERT_TRUE((std::holds_alternative<std::optional<ReleaseDescription>>(checked))) << std::get<UpdateError>(checked).text;
  EXPECT_TRUE(std::get<std::optional<ReleaseDescription>>(checked));
}

TEST_F(UpdateOverHttps, RefusesWhatIsNotASoundHttpsAnswer) {
  const std::string server = env("TOVIMA_TEST_SERVER");
  struct Case {
    std::string endpoint;
    std::string reason;
  };
  const Case cases[] = {
      {env("TOVIMA_TEST_UNTRUSTED_SERVER") + "/latest.json",
       "could not connect to " + env("TOVIMA_TEST_UNTRUSTED_SERVER") + "/latest.json: "},
      {server + "/redirect-to-http", "refused a redirect from " + server + "/redirect-to-http"},
      {server + "/missing.json", server + "/missing.json answered HTTP 404"},
      {server + "/big.json", "larger than 1048576 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.endpoint);
    const auto checked = updater(c.endpoint).check();
    ASSERT_TRUE(std::holds_alternative<UpdateError>(checked));
    EXPECT_NE(std::get<UpdateError>(checked).text.find(c.reason), std::string::npos) << std::get<UpdateError>(checked).text;
  }
}

TEST_F(UpdateOverHttps, RefusesPlainHttpBeforeConnecting) {
  std::string plain = env("TOVIMA_TEST_SERVER");
  plain.replace(0, 5, "http");  // "https://localhost:N" -> "http://localhost:N"
  const UpdateResult<Updater> made = Updater::create(config(plain + "/latest.json"), platform_);
  ASSERT_TRUE(std::holds_alternative<UpdateError>(made));
  EXPECT_NE(std::get<UpdateError>(made).text.find("only https addresses are allowed"), std::string::npos);
}

}  // namespace
}  // namespace tovima::update
