#include "app/app_context.h"

#include <nlohmann/json.hpp>

#include "app/embedded_assets.h"
#include "app/program_version.h"
#include "desktop/bridge/page_permissions.h"

namespace tovima::app {
namespace {

constexpr std::string_view self[] = {"'self'"};
// data: for the result icons, which arrive as PNG data URLs; asset: and its HTTP form on
// Windows for the host's local-file protocol, which the pages do not use.
constexpr std::string_view image_sources[] = {"'self'", "data:", "asset:", "http://asset.localhost"};
// Inline styles: the settings page's colour swatches and both scripts set custom properties.
constexpr std::string_view style_sources[] = {"'self'", "'unsafe-inline'"};
// The pages have no inline script; the host adds the asset table's script hashes.
constexpr desktop::PolicyDirective security_policy[] = {
    {"default-src", self},
    {"img-src", image_sources},
    {"style-src", style_sources},
    {"script-src", self},
};

constexpr std::string_view bundle_icons[] = {
    "icons/32x32.png", "icons/128x128.png", "icons/128x128@2x.png", "icons/icon.icns",
    "icons/icon.ico",
};

desktop::WindowDeclaration launcher_window() {
  desktop::WindowDeclaration window;
  window.label = "main";
  window.title = "Tovima";
  window.page = "index.html";
  window.width = 640;
  window.height = 92;
  window.centered = true;
  window.visible = false;  // the shortcut, the tray and a second start show it
  window.focused = false;
  window.decorations = false;
  window.transparent = true;
  window.resizable = false;
  window.maximizable = false;
  window.minimizable = false;
  window.closable = true;  // closing only hides it
  window.always_on_top = true;
  window.skip_taskbar = true;
  window.shadow = false;  // the glass and solid styles draw their own
  return window;
}

// The release key's public half (minisign key id 879763078AEFBE32). The secret half never
// enters the repository.
constexpr std::string_view release_public_key =
    "dW50cnVzdGVkIGNvbW1lbnQ6IG1pbmlzaWduIHB1YmxpYyBrZXkgODc5NzYzMDc4QUVGQkUzMgpSV1F5dnUrS0Iy"
    "T1hoNkEyQ0xJbVpBemVzSjZ5b2xBc1pGeWh5eU1BNkZxM3doQWkzVDhtSjNIRwo=";

}  // namespace

AppContext app_context(desktop::AssetTable assets) {
  AppContext context;
  context.identity = {
      .product_name = "Tovima",
      .version = TOVIMA_VERSION_TEXT,
      .identifier = "com.sarvint.tovima",
      .package_name = "tovima",
      .package_description = "Launcher de busca de programas para Windows",
      .authors = {"Sarvint"},
  };
  context.launcher_window = launcher_window();
  context.security_policy = security_policy;
  context.bundle_icons = bundle_icons;
  context.default_window_icon = default_window_icon_rgba();
  context.updater = {
      .endpoints = {"https://tovima.sarvint.com/releases/latest.json"},
      .pubkey = std::string(release_public_key),
      .install_mode = "basicUi",
      .installer_args = {"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART"},
  };
  // One table of grants, kept beside the check that enforces it.
  context.page_permissions = {
      .windows = desktop::granted_window_labels(),
      .local_pages_only = true,
      .operations = desktop::granted_permissions(),
  };
  context.assets = assets;
  return context;
}

std::string updater_settings_json(const UpdaterSettings& settings) {
  nlohmann::ordered_json json;
  json["endpoints"] = settings.endpoints;
  json["pubkey"] = settings.pubkey;
  json["windows"]["installMode"] = settings.install_mode;
  json["windows"]["installerArgs"] = settings.installer_args;
  return json.dump();
}

}  // namespace tovima::app
