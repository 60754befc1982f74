/*
 * Puts an fsync of the program's own in front of the C library's and keeps what it sees in one
 * static state shared with FsyncSpy. Creating a spy clears that state and starts recording;
 * destroying it stops recording, after which calls only pass through.
 */
#include "support/fsync_spy.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <optional>
#include <string>

namespace tovima::test_support {
namespace {

struct SpyState {
  std::mutex mutex;
  bool active = false;  // guarded by mutex, as are the two below
  std::vector<std::filesystem::path> synced;
  std::optional<std::filesystem::path> failing;
};

SpyState& state() {
  static SpyState instance;
  return instance;
}

std::filesystem::path path_of(int fd) {
  // The error_code overload makes an unreadable link an empty path instead of an exception leaving
  // fsync.
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
}

}  // namespace

FsyncSpy::FsyncSpy() {
  const std::lock_guard lock(state().mutex);
  state().active = true;
  state().synced.clear();
  state().failing.reset();
}

FsyncSpy::~FsyncSpy() {
  const std::lock_guard lock(state().mutex);
  state().active = false;
  state().failing.reset();
}

std::vector<std::filesystem::path> FsyncSpy::synced() const {
  const std::lock_guard lock(state().mutex);
  return state().synced;
}

void FsyncSpy::fail_for(const std::filesystem::path& file) {
  const std::lock_guard lock(state().mutex);
  // The descriptor's link holds a resolved absolute path, so `file` must be resolved too before
  // the two can compare equal.
  state().failing = std::filesystem::weakly_canonical(file);
}

}  // namespace tovima::test_support

extern "C" int fsync(int fd) {
  using tovima::test_support::state;
  {
    const std::lock_guard lock(state().mutex);
    if (state().active) {
      const std::filesystem::path path = tovima::test_support::path_of(fd);
      // Recorded before the failure check, so a call made to fail still shows in synced().
      state().synced.push_back(path);
      if (state().failing && path == *state().failing) {
        errno = EIO;
        return -1;
      }
    }
  }
  using Fsync = int (*)(int);
  // RTLD_NEXT skips this definition; calling fsync by name here would recurse.
  static const auto real_fsync = reinterpret_cast<Fsync>(::dlsym(RTLD_NEXT, "fsync"));
  if (real_fsync == nullptr) {
    errno = ENOSYS;
    return -1;
  }
  return real_fsync(fd);
}
