// Watches folders for changes with ReadDirectoryChangesW, each folder with all its
// subfolders, on one thread of its own ("tovima-dir-watch"). The handler runs on that
// thread for every batch of changes; when the system's buffer overflowed and the details
// were lost, it is told that something changed all the same. Destroying the watcher stops
// the thread and waits for it. Windows build only.
#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "sys/unique_handle.h"
#include "sys/win32_error.h"

namespace tovima::desktop {

struct DirectoryChange {
  enum class Kind {
    Changed,  // `names` holds the changed paths, relative to `folder`
    Overflow, // too many changes at once: something changed, details lost
    Error,    // the folder can no longer be watched (deleted, access lost)
  };
  Kind kind = Kind::Changed;
  std::filesystem::path folder;
  std::vector<std::filesystem::path> names;
  std::optional<sys::Win32Error> error;
};

class DirectoryWatcher {
 public:
  using Handler = std::function<void(const DirectoryChange&)>;

  // Starts the watching thread; an error when it or its events cannot be created.
  static sys::Result<std::unique_ptr<DirectoryWatcher>> create(Handler handler);
  // Use create(); public only so that create() can make it without a raw new.
  DirectoryWatcher(Handler handler, sys::UniqueKernelHandle stop, sys::UniqueKernelHandle wake);
  DirectoryWatcher(const DirectoryWatcher&) = delete;
  DirectoryWatcher& operator=(const DirectoryWatcher&) = delete;
  ~DirectoryWatcher();

  // Watches `folder` and everything below it from now on.
  sys::Result<void> watch(const std::filesystem::path& folder);

  struct Watch;  // one watched folder with its pending read

 private:
  void run();

  Handler handler_;
  sys::UniqueKernelHandle stop_;   // set: the thread ends
  sys::UniqueKernelHandle wake_;   // set: new folders wait in pending_
  std::mutex mutex_;          // guards pending_
  std::vector<std::unique_ptr<Watch>> pending_;
  std::thread thread_;
};

}  // namespace tovima::desktop
