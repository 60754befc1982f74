// The two steps of replacing a file that must survive a power loss: the new content
// written and flushed to the disk, then the rename written through to the disk. Split from
// file_io.cpp because each system flushes in its own way (fsync natively,
// FlushFileBuffers and MOVEFILE_WRITE_THROUGH on Windows). Safe from any thread.
#pragma once

#include <filesystem>
#include <string_view>

namespace tovima::base {

// Creates or truncates `file`, writes `bytes` and flushes them to the disk before it
// closes the file. False when any step fails: a failed flush is a failed write.
bool write_and_flush(const std::filesystem::path& file, std::string_view bytes);

// Renames `from` over `to` (replacing it) and makes the rename itself durable. False when
// the rename fails; `to` is then untouched.
bool rename_durably(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace tovima::base
