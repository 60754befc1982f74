/*
 * Each public reading is a fixed root and key handed to the function that takes them as
 * parameters; nothing is kept here between calls.
 */
#include "base/system_values_win.h"

#include "base/messages.h"
#include "base/windows_build.h"
#include "sys/registry.h"

namespace tovima::base {

std::optional<std::string> locale_name_at(HKEY root, std::string_view key_path) {
  return sys::read_string_value(root, key_path, "LocaleName");
}

std::uint32_t windows_build_at(HKEY root, std::string_view key_path) {
  const std::optional<std::string> text = sys::read_string_value(root, key_path, "CurrentBuild");
  // Unreadable and malformed values both end as 0, since parse_build_number answers 0 for text it
  // rejects.
  return text ? parse_build_number(*text) : 0;
}

std::optional<std::string> user_locale_name() {
  return locale_name_at(HKEY_CURRENT_USER, international_key);
}

std::uint32_t windows_build() {
  return windows_build_at(HKEY_LOCAL_MACHINE, current_version_key);
}

}  // namespace tovima::base
