/*
 * Implements SharedMutex with the Windows slim reader/writer lock, kept in the class's
 * pointer-sized member.
 */
#include <windows.h>

#include "base/shared_mutex.h"

namespace tovima::base {

namespace {

// srw views the header's plain void* as an SRWLOCK; if the sizes differed, the system calls would
// touch memory beyond it.
static_assert(sizeof(SRWLOCK) == sizeof(void*));

PSRWLOCK srw(void*& storage) { return reinterpret_cast<PSRWLOCK>(&storage); }

}  // namespace

void SharedMutex::lock() { ::AcquireSRWLockExclusive(srw(lock_)); }
bool SharedMutex::try_lock() { return ::TryAcquireSRWLockExclusive(srw(lock_)) != 0; }
void SharedMutex::unlock() { ::ReleaseSRWLockExclusive(srw(lock_)); }

void SharedMutex::lock_shared() { ::AcquireSRWLockShared(srw(lock_)); }
bool SharedMutex::try_lock_shared() { return ::TryAcquireSRWLockShared(srw(lock_)) != 0; }
void SharedMutex::unlock_shared() { ::ReleaseSRWLockShared(srw(lock_)); }

}  // namespace tovima::base
