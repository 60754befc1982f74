// A stand-in for the updater's system side: serves bodies from memory by URL and records
// what the updater asked of the system (requests, size limits, the installer's start and
// the end of the process), so the updater's rules run natively.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "update/update_platform.h"

namespace tovima::test_support {

class FakeUpdatePlatform final : public update::UpdatePlatform {
 public:
  struct Package final : update::DownloadedPackage {
    explicit Package(std::string bytes) : bytes(std::move(bytes)) {}
    update::UpdateStatus read(const std::function<void(std::string_view)>& sink) override {
      sink(bytes);
      return std::nullopt;
    }
    std::string bytes;
  };

  std::map<std::string, std::string> bodies;  // by URL text; a missing URL cannot be reached
  std::vector<std::string> requests;          // URL texts, in order
  std::vector<std::size_t> limits;            // the size limit of each request
  std::vector<update::TransferPace> paces;    // the pace of each request
  int leftover_removals = 0;
  std::string downloaded_name;
  std::optional<std::vector<std::string>> started_with;  // the installer's arguments
  update::UpdateStatus start_error;
  bool exited = false;

  base::Result<std::string> fetch(const update::HttpsUrl& url, std::size_t max_bytes,
                                  update::TransferPace pace) override {
    requests.push_back(url.text());
    limits.push_back(max_bytes);
    paces.push_back(pace);
    const auto found = bodies.find(url.text());
    if (found == bodies.end()) return base::fail("could not connect to " + url.host);
    return found->second;
  }
  base::Result<std::unique_ptr<update::DownloadedPackage>> download(const update::HttpsUrl& url,
                                                                    std::size_t max_bytes,
                                                                    std::string_view file_name,
                                                                    update::TransferPace pace) override {
    downloaded_name = std::string(file_name);
    base::Result<std::string> body = fetch(url, max_bytes, pace);
    if (!body) return base::fail(std::move(body).error());
    return std::unique_ptr<update::DownloadedPackage>(std::make_unique<Package>(std::move(body).value()));
  }
  update::UpdateStatus start_installer(update::DownloadedPackage&, const std::vector<std::string>& arguments) override {
    if (start_error) return start_error;
    started_with = arguments;
    return std::nullopt;
  }
  void remove_leftover_downloads() override { ++leftover_removals; }
  void exit_process() override { exited = true; }
};

}  // namespace tovima::test_support
