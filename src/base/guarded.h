// A value together with the lock that guards it, so that the value cannot be reached
// without holding the lock. Two kinds: RwGuarded (a reader-writer lock: many readers or
// one writer) and MutexGuarded (one holder at a time).
//
//   auto catalog = state.catalog.read();      // shared lock held until `catalog` goes
//   search(*catalog, query);
//   state.usage.lock()->items.clear();        // exclusive lock for this statement
//
// Neither lock is recursive and neither has a "poisoned" state: an exception that leaves
// a holder's scope simply releases the lock.
#pragma once

#include <mutex>
#include <shared_mutex>
#include <utility>

#include "base/shared_mutex.h"

namespace tovima::base {

// A held lock and access to the value it guards; movable, not copyable.
template <typename T, typename Lock>
class LockedRef {
 public:
  LockedRef(T& value, Lock lock) : value_(&value), lock_(std::move(lock)) {}

  T& operator*() const { return *value_; }
  T* operator->() const { return value_; }

 private:
  T* value_;
  Lock lock_;
};

template <typename T>
class RwGuarded {
 public:
  template <typename... Args>
  explicit RwGuarded(Args&&... args) : value_(std::forward<Args>(args)...) {}
  RwGuarded(const RwGuarded&) = delete;
  RwGuarded& operator=(const RwGuarded&) = delete;

  LockedRef<const T, std::shared_lock<SharedMutex>> read() const {
    return {value_, std::shared_lock(mutex_)};
  }
  LockedRef<T, std::unique_lock<SharedMutex>> write() { return {value_, std::unique_lock(mutex_)}; }

  // A copy taken under the read lock.
  T copy() const { return *read(); }
  // Replaces the whole value under the write lock; the old value is destroyed under it.
  void replace(T value) { *write() = std::move(value); }

 private:
  mutable SharedMutex mutex_;
  T value_;  // guarded by mutex_
};

template <typename T>
class MutexGuarded {
 public:
  template <typename... Args>
  explicit MutexGuarded(Args&&... args) : value_(std::forward<Args>(args)...) {}
  MutexGuarded(const MutexGuarded&) = delete;
  MutexGuarded& operator=(const MutexGuarded&) = delete;

  LockedRef<T, std::unique_lock<std::mutex>> lock() { return {value_, std::unique_lock(mutex_)}; }
  LockedRef<const T, std::unique_lock<std::mutex>> lock() const { return {value_, std::unique_lock(mutex_)}; }

  T copy() const { return *lock(); }

 private:
  mutable std::mutex mutex_;
  T value_;  // guarded by mutex_
};

}  // namespace tovima::base
