// Whole-file reads and the replace-through-a-sibling write every saved file goes through.
//
// A file is never written in place: the new content goes to a sibling whose extension is
// "tmp", which is flushed to the disk and only then renamed over the target (the rename
// written through as well), so a crash, a power loss or a full disk leaves either the
// previous file or the whole new one. Safe from any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tovima::base {

// The whole file, or nothing when it is missing or unreadable. A file too large for the
// memory the process can get counts as unreadable: nothing throws.
std::optional<std::string> read_file(const std::filesystem::path& path) noexcept;

// The whole file when it holds at most `max_bytes`; nothing when it is larger, missing or
// unreadable. Never reads or reserves more than `max_bytes` + 1 bytes, whatever the file's
// size, so a file that can only be sensibly small costs no more than that.
std::optional<std::string> read_file(const std::filesystem::path& path,
                                     std::size_t max_bytes) noexcept;

// The temporary sibling through which `target` is replaced: the extension of the file
// name replaced by "tmp" ("index.bin" -> "index.tmp"), or ".tmp" added when there is none.
std::filesystem::path tmp_path(const std::filesystem::path& target);

// Writes `bytes` to tmp_path(target) and flushes them to the disk, then renames it over
// `target`. Returns false (and leaves `target` untouched) when the write, the flush or the
// rename fails; a stale sibling is simply overwritten next time.
bool replace_file(const std::filesystem::path& target, std::string_view bytes);

}  // namespace tovima::base
