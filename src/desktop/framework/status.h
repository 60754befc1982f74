// The outcome of a framework operation: success, or the text that words the failure (the
// system's message, or the framework's own wording). Portable.
#pragma once

#include <string>
#include <utility>

namespace tovima::desktop {

class Status {
 public:
  Status() = default;  // success
  static Status failure(std::string text) {
    Status status;
    status.failed_ = true;
    status.error_ = std::move(text);
    return status;
  }

  bool ok() const { return !failed_; }
  explicit operator bool() const { return ok(); }
  // Empty on success.
  const std::string& error() const { return error_; }

 private:
  bool failed_ = false;
  std::string error_;
};

}  // namespace tovima::desktop
