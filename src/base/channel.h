// Unbounded in-process channels between the program's threads: many senders, one receiving
// end (which several threads may share behind their own mutex).
//
// A Sender is a cheap copyable handle; the channel closes for the receiver once the last
// Sender is gone and every queued value has been taken. Sending never blocks; it fails
// (handing nothing over) once the Receiver is gone. Values are delivered in sending order.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace tovima::base {

namespace channel_detail {

template <typename T>
struct Shared {
  std::mutex mutex;
  std::condition_variable ready;
  std::deque<T> queue;        // guarded by mutex
  std::size_t senders = 0;    // guarded by mutex
  bool receiver_alive = true; // guarded by mutex
};

}  // namespace channel_detail

template <typename T>
class Receiver;

template <typename T>
class Sender {
 public:
  Sender() = default;  // detached: every send fails
  Sender(const Sender& other) : shared_(other.shared_) { attach(); }
  Sender& operator=(const Sender& other) {
    if (this != &other) {
      detach();
      shared_ = other.shared_;
      attach();
    }
    return *this;
  }
  Sender(Sender&& other) noexcept : shared_(std::move(other.shared_)) {}
  Sender& operator=(Sender&& other) noexcept {
    if (this != &other) {
      detach();
      shared_ = std::move(other.shared_);
    }
    return *this;
  }
  ~Sender() { detach(); }

  // Queues the value; false (the value is dropped) when the receiver is gone.
  bool send(T value) const {
    if (!shared_) return false;
    {
      std::lock_guard lock(shared_->mutex);
      if (!shared_->receiver_alive) return false;
      shared_->queue.push_back(std::move(value));
    }
    shared_->ready.notify_one();
    return true;
  }

 private:
  template <typename U>
  friend std::pair<Sender<U>, Receiver<U>> make_channel();

  explicit Sender(std::shared_ptr<channel_detail::Shared<T>> shared) : shared_(std::move(shared)) {
    attach();
  }
  void attach() {
    if (!shared_) return;
    std::lock_guard lock(shared_->mutex);
    ++shared_->senders;
  }
  void detach() {
    if (!shared_) return;
    bool last = false;
    {
      std::lock_guard lock(shared_->mutex);
      last = --shared_->senders == 0;
    }
    if (last) shared_->ready.notify_all();
    shared_.reset();
  }

  std::shared_ptr<channel_detail::Shared<T>> shared_;
};

// What a wait with a time limit found.
enum class RecvStatus { Value, Timeout, Closed };

template <typename T>
class Receiver {
 public:
  Receiver() = default;  // detached: reports closed at once
  Receiver(const Receiver&) = delete;
  Receiver& operator=(const Receiver&) = delete;
  Receiver(Receiver&&) noexcept = default;
  Receiver& operator=(Receiver&& other) noexcept {
    if (this != &other) {
      close();
      shared_ = std::move(other.shared_);
    }
    return *this;
  }
  ~Receiver() { close(); }

  // Waits without limit; nothing once every sender is gone and the queue is empty.
  std::optional<T> recv() {
    if (!shared_) return std::nullopt;
    std::unique_lock lock(shared_->mutex);
    shared_->ready.wait(lock, [&] { return !shared_->queue.empty() || shared_->senders == 0; });
    return take(lock);
  }

  // Waits at most `limit`; `value` is filled only for RecvStatus::Value.
  template <typename Rep, typename Period>
  RecvStatus recv_for(std::chrono::duration<Rep, Period> limit, std::optional<T>& value) {
    value.reset();
    if (!shared_) return RecvStatus::Closed;
    std::unique_lock lock(shared_->mutex);
    const bool woke = shared_->ready.wait_for(
        lock, limit, [&] { return !shared_->queue.empty() || shared_->senders == 0; });
    if (!woke) return RecvStatus::Timeout;
    value = take(lock);
    return value ? RecvStatus::Value : RecvStatus::Closed;
  }

 private:
  template <typename U>
  friend std::pair<Sender<U>, Receiver<U>> make_channel();

  explicit Receiver(std::shared_ptr<channel_detail::Shared<T>> shared) : shared_(std::move(shared)) {}

  std::optional<T> take(std::unique_lock<std::mutex>&) {
    if (shared_->queue.empty()) return std::nullopt;
    std::optional<T> value(std::move(shared_->queue.front()));
    shared_->queue.pop_front();
    return value;
  }
  // Queued values are destroyed here, outside the lock: dropping a request may close a
  // reply channel someone waits on.
  void close() {
    if (!shared_) return;
    std::deque<T> dropped;
    {
      std::lock_guard lock(shared_->mutex);
      shared_->receiver_alive = false;
      dropped.swap(shared_->queue);
    }
    shared_.reset();
  }

  std::shared_ptr<channel_detail::Shared<T>> shared_;
};

template <typename T>
std::pair<Sender<T>, Receiver<T>> make_channel() {
  auto shared = std::make_shared<channel_detail::Shared<T>>();
  return {Sender<T>(shared), Receiver<T>(shared)};
}

}  // namespace tovima::base
