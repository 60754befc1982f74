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

namespace tovima::sys {

struct DirectoryChange {
  enum class Kind {
    Changed,  // `names` holds the changed paths, relative to `folder`
    Overflow, // too many changes at once: something changed, details lost
    Error,    // the folder can no longer be watched (deleted, access lost)
  };
  Kind kind = Kind::Changed;
  std::filesystem::path folder;
  std::vector<std::filesystem::path> names;
  std::optional<Win32Error> error;
};

class DirectoryWatcher {
 public:
  using Handler = std::function<void(const DirectoryChange&)>;

  // Starts the watching thread; an error when it or its events cannot be created.
  static Result<std::unique_ptr<DirectoryWatcher>> create(Handler handler);
  // Use create(); public only so that create() can make it without a raw new.
  DirectoryWatcher(Handler handler, UniqueKernelHandle stop, UniqueKernelHandle wake);
  DirectoryWatcher(const DirectoryWatcher&) = delete;
  DirectoryWatcher& operator=(const DirectoryWatcher&) = delete;
  ~DirectoryWatcher();

  // Watches `folder` and everything below it from now on.
  Result<void> watch(const std::filesystem::path& folder);

  struct Watch;  // one watched folder with its pending read

 private:
  void run();

  Handler handler_;
  UniqueKernelHandle stop_;   // set: the thread ends
  UniqueKernelHandle wake_;   // set: new folders wait in pending_
  std::mutex mutex_;          // guards pending_
  std::vector<std::unique_ptr<Watch>> pending_;
  std::thread thread_;
};

}  // namespace tovima::sys
