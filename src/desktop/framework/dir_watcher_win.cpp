/*
 * Turns overlapped directory reads into calls of one handler. A new folder passes from the caller
 * to the watching thread through a list under a mutex, and an event wakes that thread to issue the
 * first read. From then on the thread waits on all its events at once, reports a finished read and
 * issues the next one into the same buffer. A folder whose read fails is reported and dropped.
 * Before ending, the thread cancels what is still pending.
 */
#include "desktop/framework/dir_watcher_win.h"

#include <array>

#include "base/boundary.h"
#include "base/named_thread.h"

namespace tovima::desktop {
namespace {

constexpr DWORD kNotifyFilter = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                                FILE_NOTIFY_CHANGE_ATTRIBUTES | FILE_NOTIFY_CHANGE_SIZE |
                                FILE_NOTIFY_CHANGE_LAST_WRITE | FILE_NOTIFY_CHANGE_CREATION;
// The system caps a notification buffer for network folders at 64 KiB.
constexpr std::size_t kBufferSize = 64 * 1024;

}  // namespace

// The system writes into `overlapped` and `buffer` while a read is pending, so a Watch must keep
// its address until then; behind a unique_ptr, moving it between lists moves only the pointer.
struct DirectoryWatcher::Watch {
  std::filesystem::path folder;
  sys::UniqueFileHandle directory;
  sys::UniqueKernelHandle event;
  OVERLAPPED overlapped{};
  alignas(DWORD) std::array<std::byte, kBufferSize> buffer{};

  sys::Result<void> read() {
    // Cleared because the last read left its result here. Starting a read also resets the
    // manual-reset event, so no ResetEvent is needed.
    overlapped = OVERLAPPED{};
    overlapped.hEvent = event.get();
    return sys::check_bool(::ReadDirectoryChangesW(directory.get(), buffer.data(),
                                              static_cast<DWORD>(buffer.size()), TRUE,
                                              kNotifyFilter, nullptr, &overlapped, nullptr));
  }

  // The names of a completed read of `bytes` bytes.
  std::vector<std::filesystem::path> names(DWORD bytes) const {
    std::vector<std::filesystem::path> found;
    std::size_t offset = 0;
    while (offset + sizeof(FILE_NOTIFY_INFORMATION) <= bytes) {
      const auto* record = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(buffer.data() + offset);
      // FileNameLength counts bytes, and the name has no terminating null. A record at offset 0
      // with a 10-byte name ends at 12 + 10 = 22 and yields 5 characters.
      const std::size_t name_end = offset + offsetof(FILE_NOTIFY_INFORMATION, FileName) + record->FileNameLength;
      if (name_end > bytes) break;
      found.emplace_back(std::wstring(record->FileName, record->FileNameLength / sizeof(wchar_t)));
      if (record->NextEntryOffset == 0) break;
      offset += record->NextEntryOffset;
    }
    return found;
  }
};

DirectoryWatcher::DirectoryWatcher(Handler handler, sys::UniqueKernelHandle stop, sys::UniqueKernelHandle wake)
    : handler_(std::move(handler)), stop_(std::move(stop)), wake_(std::move(wake)) {}

sys::Result<std::unique_ptr<DirectoryWatcher>> DirectoryWatcher::create(Handler handler) {
  sys::UniqueKernelHandle stop(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!stop) return sys::Win32Error::last();
  // Auto-reset, unlike `stop`: one wait consumes it, and the thread then takes the whole list, so
  // several folders added before it wakes need one wake.
  sys::UniqueKernelHandle wake(::CreateEventW(nullptr, FALSE, FALSE, nullptr));
  if (!wake) return sys::Win32Error::last();
  auto watcher = std::make_unique<DirectoryWatcher>(std::move(handler), std::move(stop), std::move(wake));
  std::optional<std::thread> thread =
      base::start_named_thread("tovima-dir-watch", [self = watcher.get()] { self->run(); });
  if (!thread) return sys::Win32Error::from_code(ERROR_NOT_ENOUGH_MEMORY);
  watcher->thread_ = std::move(*thread);
  return watcher;
}

DirectoryWatcher::~DirectoryWatcher() {
  ::SetEvent(stop_.get());
  // Not joinable when create() could not start the thread. The handler must not destroy the
  // watcher: the thread would join itself.
  if (thread_.joinable()) thread_.join();
}

// Opens the folder here but leaves the first read to the watching thread, so a failure of that
// read reaches the handler as an Error change, not this caller.
sys::Result<void> DirectoryWatcher::watch(const std::filesystem::path& folder) {
  auto watch = std::make_unique<Watch>();
  watch->folder = folder;
  watch->directory.reset(::CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING,
                                       FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr));
  if (!watch->directory) return sys::Win32Error::last();
  watch->event.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!watch->event) return sys::Win32Error::last();
  {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(watch));
  }
  ::SetEvent(wake_.get());
  return {};
}

void DirectoryWatcher::run() {
  // A failing handler loses its change, not the watcher.
  const auto tell = [this](const DirectoryChange& change) {
    base::guard_boundary("the folder watcher", [&] { handler_(change); });
  };
  const auto fail = [&](const Watch& watch, const sys::Win32Error& error) {
    DirectoryChange change;
    change.kind = DirectoryChange::Kind::Error;
    change.folder = watch.folder;
    change.error = error;
    tell(change);
  };

  // Reads are issued on this thread: a thread's pending reads end with the thread.
  std::vector<std::unique_ptr<Watch>> active;
  while (true) {
    std::vector<HANDLE> handles{stop_.get(), wake_.get()};
    for (const auto& watch : active) handles.push_back(watch->event.get());
    const DWORD woke = ::WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), FALSE, INFINITE);
    // When several handles are set, the lowest index is returned, so `stop` goes before any
    // folder.
    if (woke == WAIT_OBJECT_0 || woke == WAIT_FAILED) break;
    if (woke == WAIT_OBJECT_0 + 1) {
      std::vector<std::unique_ptr<Watch>> added;
      {
        // Held for the swap only: the handler runs without the lock and may itself call watch().
        std::lock_guard lock(mutex_);
        added.swap(pending_);
      }
      for (auto& watch : added) {
        // WaitForMultipleObjects takes at most 64 handles, two of them ours.
        if (active.size() + 2 >= MAXIMUM_WAIT_OBJECTS) {
          fail(*watch, sys::Win32Error::from_code(ERROR_TOO_MANY_OPEN_FILES));
        } else if (auto started = watch->read(); !started) {
          fail(*watch, started.error());
        } else {
          active.push_back(std::move(watch));
        }
      }
      continue;
    }
    // Folder events follow the two own handles in the order of `active`: WAIT_OBJECT_0 + 3 means
    // active[1].
    const std::size_t index = woke - WAIT_OBJECT_0 - 2;
    if (index >= active.size()) continue;
    Watch& watch = *active[index];
    DWORD bytes = 0;
    DirectoryChange change;
    change.folder = watch.folder;
    if (!::GetOverlappedResult(watch.directory.get(), &watch.overlapped, &bytes, FALSE)) {
      const sys::Win32Error error = sys::Win32Error::last();
      if (error.code() != ERROR_NOTIFY_ENUM_DIR) {
        // Reported before the erase, which frees what `watch` refers to.
        fail(watch, error);
        active.erase(active.begin() + static_cast<std::ptrdiff_t>(index));
        continue;
      }
      change.kind = DirectoryChange::Kind::Overflow;
    } else if (bytes == 0) {
      change.kind = DirectoryChange::Kind::Overflow;  // the buffer could not hold them all
    } else {
      change.names = watch.names(bytes);
    }
    tell(change);
    // While the handler ran, the system went on collecting changes for the open directory handle;
    // a slow handler makes an overflow likelier.
    if (auto again = watch.read(); !again) {
      fail(watch, again.error());
      active.erase(active.begin() + static_cast<std::ptrdiff_t>(index));
    }
  }
  // A pending read still writes into its Watch, so each cancelled read is waited for before
  // `active` frees the buffers.
  for (const auto& watch : active) {
    DWORD bytes = 0;
    if (::CancelIoEx(watch->directory.get(), &watch->overlapped)) {
      ::GetOverlappedResult(watch->directory.get(), &watch->overlapped, &bytes, TRUE);
    }
  }
}

}  // namespace tovima::desktop
