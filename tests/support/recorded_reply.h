// A responder whose answers a test can wait for and read: the stand-in for a page's call.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "desktop/bridge/command_call.h"

namespace tovima::test_support {

class RecordedReplies {
 public:
  // A responder for `command` whose answers land here.
  desktop::Responder responder(const std::string& command) {
    return desktop::Responder(command, [shared = shared_](desktop::CommandReply reply) {
      {
        std::lock_guard lock(shared->mutex);
        shared->replies.push_back(std::move(reply));
      }
      shared->changed.notify_all();
    });
  }

  // Waits until `count` answers have arrived; the limit only keeps a broken test from
  // hanging. False when they did not come.
  bool wait_for(std::size_t count, std::chrono::seconds limit = std::chrono::seconds(20)) const {
    std::unique_lock lock(shared_->mutex);
    return shared_->changed.wait_for(lock, limit, [&] { return shared_->replies.size() >= count; });
  }

  std::vector<desktop::CommandReply> all() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->replies;
  }

 private:
  struct Shared {
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::vector<desktop::CommandReply> replies;  // guarded by mutex
  };
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
};

}  // namespace tovima::test_support
