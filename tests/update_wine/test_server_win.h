// What the updater's Wine tests share: the values update_over_https.sh passes in the
// environment, the stand-in installer's report, the system's update platform with the end
// of the process only written down, and the paths the trusted test server was asked for.
//
// The environment: TOVIMA_TEST_SERVER (trusted certificate, in this prefix only),
// TOVIMA_TEST_UNTRUSTED_SERVER (a certificate nobody trusts), TOVIMA_TEST_PUBKEY (the
// test's own minisign key, one-line form), TOVIMA_TEST_LOGS (a folder for the stand-in
// installer's reports) and TOVIMA_TEST_REQUESTS (the trusted server's request log).
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "update/system_update_platform.h"
#include "update/updater.h"

namespace tovima::update::test_server {

inline std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

inline std::string server() { return env("TOVIMA_TEST_SERVER"); }

// The settings of a program at 1.0.1 that trusts the test key and asks `endpoint`.
inline UpdaterConfig test_config(const std::string& endpoint, TransferLimits limits = {}) {
  return {"1.0.1", {endpoint}, env("TOVIMA_TEST_PUBKEY"), {"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART"}, limits};
}

// Every path the trusted server was asked for so far, in order.
inline std::vector<std::string> requested_paths() {
  std::ifstream in(env("TOVIMA_TEST_REQUESTS"));
  std::vector<std::string> paths;
  for (std::string line; std::getline(in, line);) paths.push_back(line);
  return paths;
}

inline bool was_requested(const std::string& path) {
  for (const std::string& requested : requested_paths()) {
    if (requested == path) return true;
  }
  return false;
}

// Where the stand-in installer started by the current test reports, inherited by it from
// the environment; a report left by an earlier run of the same test is removed first.
inline std::filesystem::path use_installer_log_of_this_test() {
  const std::filesystem::path log =
      std::filesystem::path(env("TOVIMA_TEST_LOGS")) /
      (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".log");
  std::error_code ignored;
  std::filesystem::remove(log, ignored);
  ::SetEnvironmentVariableW(L"TOVIMA_TEST_INSTALLER_LOG", log.wstring().c_str());
  return log;
}

// The stand-in installer's report, waited for a bounded time.
inline std::string installer_report(const std::filesystem::path& log, std::chrono::seconds patience) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(log)) {
      std::ifstream in(log, std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      return text.str();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return "(no report)";
}

// The system's platform, except that the end of the process is only written down.
class ExitRecordingPlatform final : public UpdatePlatform {
 public:
  base::Result<std::string> fetch(const HttpsUrl& url, std::size_t max_bytes, TransferPace pace) override {
    return real_->fetch(url, max_bytes, pace);
  }
  base::Result<std::unique_ptr<DownloadedPackage>> download(const HttpsUrl& url, std::size_t max_bytes,
                                                            std::string_view name, TransferPace pace) override {
    return real_->download(url, max_bytes, name, pace);
  }
  UpdateStatus start_installer(DownloadedPackage& package, const std::vector<std::string>& arguments) override {
    return real_->start_installer(package, arguments);
  }
  void remove_leftover_downloads() override { real_->remove_leftover_downloads(); }
  void exit_process() override { exited = true; }

  bool exited = false;

 private:
  std::unique_ptr<UpdatePlatform> real_ = make_system_update_platform();
};

}  // namespace tovima::update::test_server
