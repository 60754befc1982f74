// A stand-in update server that holds every request until the test opens it: the shape of
// a stalled server, for tests of what runs (and what does not) while updates hang. Behind
// the gate it answers like FakeUpdatePlatform.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "support/fake_update_platform.h"

namespace tovima::test_support {

class GatedUpdatePlatform final : public update::UpdatePlatform {
 public:
  // Filled before the first request; read only once the requests have ended.
  FakeUpdatePlatform answers;

  // Lets every held request and every later one through.
  void open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }

  // Waits until `count` requests have reached the gate (held or let through); the limit
  // only keeps a broken test from hanging.
  bool wait_for_requests(int count, std::chrono::seconds limit = std::chrono::seconds(20)) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, limit, [&] { return arrived_ >= count; });
  }

  int requests_so_far() {
    std::lock_guard lock(mutex_);
    return arrived_;
  }

  // The order in which requests and leftover removals reached the system.
  std::vector<std::string> order() {
    std::lock_guard lock(mutex_);
    return order_;
  }

  base::Result<std::string> fetch(const update::HttpsUrl& url, std::size_t max_bytes,
                                  update::TransferPace pace) override {
    pass("fetch " + url.text());
    return answers.fetch(url, max_bytes, pace);
  }
  base::Result<std::unique_ptr<update::DownloadedPackage>> download(const update::HttpsUrl& url,
                                                                    std::size_t max_bytes,
                                                                    std::string_view file_name,
                                                                    update::TransferPace pace) override {
    pass("download " + url.text());
    return answers.download(url, max_bytes, file_name, pace);
  }
  update::UpdateStatus start_installer(update::DownloadedPackage& package,
                                       const std::vector<std::string>& arguments) override {
    return answers.start_installer(package, arguments);
  }
  void remove_leftover_downloads() override {
    std::lock_guard lock(mutex_);
    order_.push_back("remove leftovers");
  }
  void exit_process() override { answers.exit_process(); }

 private:
  void pass(std::string what) {
    std::unique_lock lock(mutex_);
    ++arrived_;
    order_.push_back(std::move(what));
    changed_.notify_all();
    changed_.wait(lock, [&] { return open_; });
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = false;                 // guarded by mutex_
  int arrived_ = 0;                   // guarded by mutex_
  std::vector<std::string> order_;    // guarded by mutex_
};

}  // namespace tovima::test_support
