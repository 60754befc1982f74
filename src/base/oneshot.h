// A one-shot channel for a single reply: the requester keeps the receiving end and waits;
// the sending end travels with the request. Dropping the sender without sending closes the
// channel, which the waiter sees as "no reply" at once.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace tovima::base {

namespace oneshot_detail {

template <typename T>
struct Shared {
  std::mutex mutex;
  std::condition_variable done;
  std::optional<T> value;      // guarded by mutex
  bool sender_gone = false;    // guarded by mutex
  bool receiver_gone = false;  // guarded by mutex
};

}  // namespace oneshot_detail

template <typename T>
class OneshotReceiver;

template <typename T>
class OneshotSender {
 public:
  OneshotSender(const OneshotSender&) = delete;
  OneshotSender& operator=(const OneshotSender&) = delete;
  OneshotSender(OneshotSender&&) noexcept = default;
  OneshotSender& operator=(OneshotSender&& other) noexcept {
    if (this != &other) {
      close();
      shared_ = std::move(other.shared_);
    }
    return *this;
  }
  ~OneshotSender() { close(); }

  // Hands the reply over; false when the receiver is gone or a reply was sent already.
  bool send(T value) {
    if (!shared_) return false;
    bool delivered = false;
    {
      std::lock_guard lock(shared_->mutex);
      if (!shared_->receiver_gone) {
        shared_->value.emplace(std::move(value));
        delivered = true;
      }
    }
    close();
    return delivered;
  }

 private:
  template <typename U>
  friend std::pair<OneshotSender<U>, OneshotReceiver<U>> make_oneshot();

  explicit OneshotSender(std::shared_ptr<oneshot_detail::Shared<T>> shared) : shared_(std::move(shared)) {}

  void close() {
    if (!shared_) return;
    {
      std::lock_guard lock(shared_->mutex);
      shared_->sender_gone = true;
    }
    shared_->done.notify_all();
    shared_.reset();
  }

  std::shared_ptr<oneshot_detail::Shared<T>> shared_;
};

template <typename T>
class OneshotReceiver {
 public:
  OneshotReceiver(const OneshotReceiver&) = delete;
  OneshotReceiver& operator=(const OneshotReceiver&) = delete;
  OneshotReceiver(OneshotReceiver&&) noexcept = default;
  OneshotReceiver& operator=(OneshotReceiver&& other) noexcept {
    if (this != &other) {
      close();
      shared_ = std::move(other.shared_);
    }
    return *this;
  }
  ~OneshotReceiver() { close(); }

  // Waits without limit for the reply; nothing when the sender was dropped without one.
  std::optional<T> wait() {
    if (!shared_) return std::nullopt;
    std::unique_lock lock(shared_->mutex);
    shared_->done.wait(lock, [&] { return shared_->sender_gone; });
    return std::exchange(shared_->value, std::nullopt);
  }

  // True once the reply was sent or the sender dropped: wait() would not block.
  bool settled() const {
    if (!shared_) return true;
    std::lock_guard lock(shared_->mutex);
    return shared_->sender_gone;
  }

 private:
  template <typename U>
  friend std::pair<OneshotSender<U>, OneshotReceiver<U>> make_oneshot();

  explicit OneshotReceiver(std::shared_ptr<oneshot_detail::Shared<T>> shared) : shared_(std::move(shared)) {}

  void close() {
    if (!shared_) return;
    std::lock_guard lock(shared_->mutex);
    shared_->receiver_gone = true;
  }

  std::shared_ptr<oneshot_detail::Shared<T>> shared_;
};

template <typename T>
std::pair<OneshotSender<T>, OneshotReceiver<T>> make_oneshot() {
  auto shared = std::make_shared<oneshot_detail::Shared<T>>();
  return {OneshotSender<T>(shared), OneshotReceiver<T>(shared)};
}

}  // namespace tovima::base
