/*
 * Forwards each SharedMutex operation to the std::shared_mutex it holds, so blocking and ownership
 * follow the standard type's rules.
 */
#include "base/shared_mutex.h"

namespace tovima::base {

void SharedMutex::lock() { lock_.lock(); }
bool SharedMutex::try_lock() { return lock_.try_lock(); }
void SharedMutex::unlock() { lock_.unlock(); }

void SharedMutex::lock_shared() { lock_.lock_shared(); }
bool SharedMutex::try_lock_shared() { return lock_.try_lock_shared(); }
void SharedMutex::unlock_shared() { lock_.unlock_shared(); }

}  // namespace tovima::base
