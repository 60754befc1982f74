// Watches this process's fsync calls: each is recorded by the path its descriptor names at
// that moment, and fsync can be made to fail for one path. Tests use it to see that a save
// reaches the disk before its rename (a file synced under its temporary name was synced
// before it was renamed). Native build only: the test program's own fsync stands in front
// of the C library's and passes every call on to it.
#pragma once

#include <filesystem>
#include <vector>

namespace tovima::test_support {

// Records while it exists; one at a time.
class FsyncSpy {
 public:
  FsyncSpy();
  FsyncSpy(const FsyncSpy&) = delete;
  FsyncSpy& operator=(const FsyncSpy&) = delete;
  ~FsyncSpy();

  // The paths synced so far, in order.
  std::vector<std::filesystem::path> synced() const;
  // From now on, fsync of a descriptor that names `file` fails with EIO.
  void fail_for(const std::filesystem::path& file);
};

}  // namespace tovima::test_support
