// The application configuration: the one fixed description of the program that the
// framework needs before its event loop starts (identity, the launcher window, the pages'
// security policy, the icons, the updater's settings, what the pages may ask of the
// framework, and the embedded front end). Built once by start-up from literals; nothing
// changes it afterwards, so it may be read from any thread.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/assets/asset_table.h"
#include "desktop/assets/page_policy.h"
#include "desktop/framework/window_declaration.h"

namespace tovima::app {

struct AppIdentity {
  std::string product_name;
  std::string version;     // a semantic version; the updater compares against it
  std::string identifier;  // towards Windows; the single-instance guard is keyed on it
  std::string package_name;
  std::string package_description;
  std::vector<std::string> authors;
};

struct UpdaterSettings {
  std::vector<std::string> endpoints;  // https addresses of the release description
  std::string pubkey;                  // the minisign public key file in base64, one line
  std::string install_mode;
  std::vector<std::string> installer_args;  // in order
};

// What the pages may ask of the framework's own page operations: every grant applies to
// the listed windows and to local pages only, without scopes; nothing is denied. The
// program's own commands need no grant.
struct PagePermissionGrants {
  std::span<const std::string_view> windows;
  bool local_pages_only = true;
  std::span<const std::string_view> operations;
};

struct AppContext {
  AppIdentity identity;
  desktop::WindowDeclaration launcher_window;  // the one window created at start
  std::span<const desktop::PolicyDirective> security_policy;
  std::span<const std::string_view> bundle_icons;  // paths of the installer's bundle
  std::span<const std::uint8_t> default_window_icon;  // 32 x 32 RGBA, top-down rows
  UpdaterSettings updater;
  PagePermissionGrants page_permissions;
  desktop::AssetTable assets;
};

// The configuration, keeping `assets` (the program's own come from embedded_asset_table()).
AppContext app_context(desktop::AssetTable assets);

// The updater's plugin settings as the JSON object the framework reads: "endpoints",
// "pubkey", then "windows" with "installMode" and "installerArgs", in this order.
std::string updater_settings_json(const UpdaterSettings& settings);

}  // namespace tovima::app
