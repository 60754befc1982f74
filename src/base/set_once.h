// A slot filled at most once and never emptied. Reading never blocks: the slot is either
// empty (nullptr) or filled, and a filled value stays at the same address for the slot's
// life, so readers on any thread may keep the pointer.
#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

namespace tovima::base {

template <typename T>
class SetOnce {
 public:
  SetOnce() = default;
  SetOnce(const SetOnce&) = delete;
  SetOnce& operator=(const SetOnce&) = delete;

  // Fills the slot; false (the value is dropped) when it was filled already.
  bool set(T value) {
    std::lock_guard lock(fill_mutex_);
    if (filled_.load(std::memory_order_relaxed)) return false;
    value_.emplace(std::move(value));
    filled_.store(true, std::memory_order_release);
    return true;
  }

  // The value, or nullptr while the slot is empty.
  const T* get() const { return filled_.load(std::memory_order_acquire) ? &*value_ : nullptr; }
  bool is_set() const { return filled_.load(std::memory_order_acquire); }

 private:
  std::mutex fill_mutex_;        // serialises set()
  std::atomic<bool> filled_{false};
  std::optional<T> value_;       // written once before filled_ turns true, then read-only
};

}  // namespace tovima::base
