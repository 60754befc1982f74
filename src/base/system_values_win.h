// The registry readings behind user_locale_name and windows_build, with the key as a
// parameter so that tests can point them at keys of their own instead of changing the
// system's values. Windows build only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovima::base {

inline constexpr std::string_view international_key = "Control Panel\\International";
inline constexpr std::string_view current_version_key =
    "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

// The "LocaleName" string of root\key_path; nothing when unreadable.
std::optional<std::string> locale_name_at(HKEY root, std::string_view key_path);

// The "CurrentBuild" string of root\key_path parsed as a build number; 0 when unreadable.
std::uint32_t windows_build_at(HKEY root, std::string_view key_path);

}  // namespace tovima::base
