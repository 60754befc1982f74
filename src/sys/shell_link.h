// Reading shell link (".lnk") files through the shell's own link object. Windows build
// only; the calling thread must be in a COM apartment.
#pragma once

#include <windows.h>

#include <shobjidl.h>

#include <filesystem>
#include <optional>
#include <string>

#include "sys/com.h"

namespace tovima::sys {

// The link object with `file` loaded into it; empty when the object cannot be created (no
// COM on this thread) or the file cannot be loaded.
ComPtr<IShellLinkW> load_shell_link(const std::filesystem::path& file);

// One text field of a loaded link, read into a buffer of 1024 UTF-16 units (the text ends
// at the first NUL or at the buffer's end) and decoded leniently. Nothing when the call
// fails. The path is the raw one (SLGP_RAWPATH): environment variables stay unexpanded.
std::optional<std::string> read_link_path(IShellLinkW& link);
std::optional<std::string> read_link_arguments(IShellLinkW& link);
std::optional<std::string> read_link_working_dir(IShellLinkW& link);
std::optional<std::string> read_link_description(IShellLinkW& link);

}  // namespace tovima::sys
