#include "desktop/framework/dir_watcher_win.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>

#include "support/temp_dir.h"

namespace tovima::desktop {
namespace {

class Recorder {
 public:
  void operator()(const DirectoryChange& change) {
    std::lock_guard lock(mutex_);
    changes_.push_back(change);
    changed_.notify_all();
  }
  // Waits until a change names `name`; false after ten seconds.
  bool wait_for(const std::filesystem::path& name) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] {
      for (const DirectoryChange& change : changes_) {
        for (const auto& changed : change.names) {
          if (changed == name) return true;
        }
      }
      return false;
    });
  }
  std::string seen() {
    std::lock_guard lock(mutex_);
    std::string text;
    for (const DirectoryChange& change : changes_) {
      text += "[" + std::to_string(static_cast<int>(change.kind)) + "]";
      for (const auto& changed : change.names) text += " " + changed.string();
      text += "\n";
    }
    return text;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<DirectoryChange> changes_;
};

TEST(DirectoryWatcher, ReportsAFileCreatedInANestedFolderAndEndsWhenAsked) {
  const test_support::TempDir root;
  auto recorder = std::make_shared<Recorder>();
  {
    auto watcher = DirectoryWatcher::create([recorder](const DirectoryChange& change) { (*recorder)(change); });
    ASSERT_TRUE(watcher);
    ASSERT_TRUE(watcher.value()->watch(root.path()));
    // The watch starts on the watcher's own thread; give it a moment before the change.
    ::Sleep(200);
    // Wine only follows folders that appear while it watches (Windows follows all), so
    // the nested folders are made after the watch started.
    std::filesystem::create_directories(root / "Programs" / "Tools");
    ::Sleep(200);
    std::ofstream(root / "Programs" / "Tools" / "Editor.lnk") << "x";
    EXPECT_TRUE(recorder->wait_for(std::filesystem::path("Programs") / "Tools" / "Editor.lnk")) << recorder->seen();
  }  // destroying the watcher stops and joins its thread

  auto watcher = DirectoryWatcher::create([](const DirectoryChange&) {});
  ASSERT_TRUE(watcher);
  const sys::Result<void> missing = watcher.value()->watch(root / "absent");
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().code() == ERROR_FILE_NOT_FOUND || missing.error().code() == ERROR_PATH_NOT_FOUND);
}

}  // namespace
}  // namespace tovima::desktop
