/*
 * Checks a reader-writer lock, first its sharing rules one call at a time, then under load with
 * four readers and a writer.
 */
#include "base/shared_mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <vector>

namespace {

using tovima::base::SharedMutex;

TEST(SharedMutex, ReadersShareTheLockAndKeepTheWriterOut) {
  SharedMutex mutex;
  std::shared_lock first(mutex);
  // The attempts run on another thread because trying to lock again on the owning thread is
  // undefined for standard mutexes. Joining at once keeps the steps in order.
  std::thread([&] {
    EXPECT_TRUE(mutex.try_lock_shared()) << "a second reader must get in beside the first";
    EXPECT_FALSE(mutex.try_lock()) << "a writer must wait for the readers";
    // Without this the shared hold would outlive its thread and the later try_lock would fail.
    mutex.unlock_shared();
  }).join();
  first.unlock();
  EXPECT_TRUE(mutex.try_lock());
  std::thread([&] {
    EXPECT_FALSE(mutex.try_lock_shared()) << "a reader must wait for the writer";
    EXPECT_FALSE(mutex.try_lock());
  }).join();
  mutex.unlock();
}

// Readers check that what they read stays the same while they hold the lock, as a search
// relies on the catalogue staying put; a writer keeps replacing it.
TEST(SharedMutex, AWriterNeverChangesTheValueUnderAReader) {
  SharedMutex mutex;
  std::vector<int> value(64, 0);
  std::atomic<int> torn{0};
  std::vector<std::thread> threads;
  for (int r = 0; r < 4; ++r) {
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        std::shared_lock lock(mutex);
        const int seen = value.front();
        // Gives the writer a chance to run between the first read and the comparison.
        std::this_thread::yield();
        for (int element : value) torn += element != seen ? 1 : 0;
      }
    });
  }
  threads.emplace_back([&] {
    for (int i = 1; i <= 2000; ++i) {
      std::unique_lock lock(mutex);
      for (int& element : value) element = i;
    }
  });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(torn.load(), 0);
  // The writer's last round stores 2000.
  EXPECT_EQ(value.back(), 2000);
}

}  // namespace
