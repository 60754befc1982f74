// Windows: FlushFileBuffers before the rename, and MoveFileEx with write-through so the
// call returns only once the rename is on the disk.
#include <windows.h>

#include <algorithm>

#include "base/durable_write.h"
#include "sys/unique_handle.h"

namespace tovima::base {

bool write_and_flush(const std::filesystem::path& file, std::string_view bytes) {
  sys::UniqueFileHandle handle(::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr,
                                             CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle) return false;
  while (!bytes.empty()) {
    constexpr std::size_t max_chunk = std::size_t{1} << 30;
    const auto wanted = static_cast<DWORD>(std::min(bytes.size(), max_chunk));
    DWORD written = 0;
    if (!::WriteFile(handle.get(), bytes.data(), wanted, &written, nullptr) || written == 0) {
      return false;
    }
    bytes.remove_prefix(written);
  }
  if (!::FlushFileBuffers(handle.get())) return false;
  return ::CloseHandle(handle.release()) != 0;
}

bool rename_durably(const std::filesystem::path& from, const std::filesystem::path& to) {
  return ::MoveFileExW(from.c_str(), to.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

}  // namespace tovima::base
