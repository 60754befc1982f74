// Turning what the Start Menu walk read from a shortcut into a catalogue entry. The
// Windows side (start_menu_win.cpp) only reads the system; every decision lives here so
// that it is tested without Windows.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "model/entry.h"
#include "index/scan_rules.h"

namespace tovima::index {

// The text fields of a loaded ".lnk" file as the shell link object returned them: the
// target unexpanded (raw), nothing trimmed. A failed read is an empty text.
struct ShortcutFields {
  std::string target;
  std::string arguments;
  std::string work_dir;
  std::string description;
};

// Whether the file system can report on a path (a file or a folder that exists).
using PathProbe = std::function<bool(std::string_view path)>;

// The entry for a shortcut named `name` (its file's display name), or nothing when the
// target is empty, excluded or missing. Texts are trimmed and, except the description,
// expanded through `env`. An empty working folder becomes the target's parent folder.
std::optional<model::Entry> shortcut_entry(std::string_view name, const ShortcutFields& fields,
                                    const EnvLookup& env, const PathProbe& exists);

// The address of an Internet shortcut: the first line that starts with "URL=" decides,
// and a blank address there means the file has none.
std::optional<std::string> internet_shortcut_address(std::string_view contents);

// An Internet shortcut is an INI text of a few hundred bytes: an address Windows accepts
// is at most 2,083 characters, and the shell's own sections (icon, property store) add a
// few short lines. 64 KiB is far beyond any real one and still nothing to read, so a
// larger ".url" file (damaged, or not a shortcut at all) is skipped unread.
inline constexpr std::size_t internet_shortcut_max_bytes = 64 * 1024;

// The contents of an Internet shortcut file; nothing when it is missing, unreadable or
// larger than internet_shortcut_max_bytes.
std::optional<std::string> read_internet_shortcut(const std::filesystem::path& file);

// Reads a whole file; nothing when it cannot be read.
using FileReader = std::function<std::optional<std::string>(std::string_view path)>;

// The entry for the Internet shortcut at `path`. Nothing when its name is empty or junk
// (then the file is not even read), or when the file is unreadable, not UTF-8 or carries
// no address. The entry starts the ".url" file itself through the shell.
std::optional<model::Entry> internet_shortcut_entry(std::string_view path, const FileReader& read);

// The lower-cased (ASCII letters only) extension of a file name from a directory listing:
// the text after the last "." unless that "." starts the name. Nothing when there is none.
std::optional<std::string> listing_extension(std::string_view file_name);

}  // namespace tovima::index
