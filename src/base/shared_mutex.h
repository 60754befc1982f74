// A reader-writer lock: many readers or one writer, neither recursive. Meets the standard
// SharedMutex requirements, so std::shared_lock and std::unique_lock work with it.
//
// On Windows it is the system's slim reader/writer lock. The toolchain's std::shared_mutex
// sits on the threading library's emulated rwlock, which under load let a writer replace
// the catalogue while a search still held its read lock.
#pragma once

#ifndef _WIN32
#include <shared_mutex>
#endif

namespace tovima::base {

class SharedMutex {
 public:
  SharedMutex() = default;
  SharedMutex(const SharedMutex&) = delete;
  SharedMutex& operator=(const SharedMutex&) = delete;

  void lock();
  bool try_lock();
  void unlock();

  void lock_shared();
  bool try_lock_shared();
  void unlock_shared();

 private:
#ifdef _WIN32
  void* lock_ = nullptr;  // an SRWLOCK: one pointer, unlocked when zero
#else
  std::shared_mutex lock_;
#endif
};

}  // namespace tovima::base
