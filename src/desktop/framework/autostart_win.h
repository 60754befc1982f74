// Start with Windows for the current user: a value under the Run key holding the quoted
// program path, and its enabled state under Explorer's StartupApproved\Run key (12 bytes:
// a first byte with its lowest bit clear means enabled, set means the user disabled it in
// the Task Manager). Switching on writes both; switching off removes both.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "desktop/framework/status.h"

namespace tovima::desktop {

struct AutostartEntry {
  HKEY root = HKEY_CURRENT_USER;
  std::string run_key = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
  std::string approved_key =
      "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run";
  std::string name;     // the value name in both keys
  std::string command;  // what Windows runs at sign-in
};

// The entry for this program: `name`, and the running executable's path in quotes.
AutostartEntry program_autostart_entry(std::string name);

Status set_autostart(const AutostartEntry& entry, bool enabled);
// On when the Run value exists and StartupApproved does not say disabled; nothing when
// the keys cannot be read.
std::optional<bool> autostart_enabled(const AutostartEntry& entry);

}  // namespace tovima::desktop
