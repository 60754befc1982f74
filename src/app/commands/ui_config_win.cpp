/*
 * Reads the current user's accent colour from the registry on each call.
 */
#include "app/commands/ui_config.h"

#include "sys/registry.h"

namespace tovima::app {

std::optional<std::uint32_t> read_accent_color() {
  return sys::read_dword_value(HKEY_CURRENT_USER, "Software\\Microsoft\\Windows\\DWM", "AccentColor");
}

}  // namespace tovima::app
