// Installed Store apps, as the shell's Applications folder lists them.
//
// The enumeration (enumerate_apps_folder) is the only part that talks to the shell; the
// rules that turn its items into catalogue entries (scan_store_apps) are plain text work,
// so they run and are tested on any platform.
#pragma once

#include <string>
#include <vector>

#include "model/entry.h"

namespace tovima::index {

// One item of the Applications folder, kept only while a scan runs.
struct AppsFolderItem {
  std::string display_name;
  // For a packaged app the application user model id ("Publisher.App_hash!App"),
  // possibly behind a "shell:AppsFolder\" prefix.
  std::string parsing_name;
  // True when the parsing name holds "!": only packaged apps are Store apps.
  bool packaged = false;
};

// Builds an item with its packaged flag derived from the parsing name.
AppsFolderItem make_apps_folder_item(std::string display_name, std::string parsing_name);

// The Store list: one entry per packaged item with a usable name, in enumeration order.
std::vector<model::Entry> scan_store_apps(const std::vector<AppsFolderItem>& items);

// Lists "shell:AppsFolder" through the shell (Windows only). The calling thread must be in
// a COM apartment. Any failure ends the enumeration; items gathered so far are kept, so a
// system without the folder gives an empty list.
std::vector<AppsFolderItem> enumerate_apps_folder();

}  // namespace tovima::index
