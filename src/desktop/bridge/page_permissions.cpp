/*
 * Decides whether a page may run a bridge operation, returning nothing when it may and an error
 * text when it may not. The operation is turned into its permission name, which must stand in one
 * constant table while the window's label stands in another. The origin rule is checked before
 * both and can also be asked alone. Nothing here changes at run time, so the answer depends on the
 * arguments only.
 */
#include "desktop/bridge/page_permissions.h"

#include <algorithm>

#include "desktop/bridge/page_origin.h"

namespace tovima::desktop {
namespace {

// There is one list of grants for all labels here, so adding a label gives that window every
// operation in the table below.
constexpr std::string_view window_labels[] = {"main", "settings"};

// The resolved grants, group by group. Only the events and windows groups hold operations
// that the bridge offers today; the others are kept so that the table stays the whole grant.
constexpr std::string_view grants[] = {
    // events
    "event:emit", "event:emit-to", "event:listen", "event:unlisten",
    // windows: every read-only query, then the operations that change the window
    "window:title", "window:theme", "window:inner-position", "window:outer-position",
    "window:inner-size", "window:outer-size", "window:scale-factor", "window:current-monitor",
    "window:primary-monitor", "window:monitor-from-point", "window:available-monitors",
    "window:cursor-position", "window:is-fullscreen", "window:is-minimized",
    "window:is-maximized", "window:is-focused", "window:is-decorated", "window:is-resizable",
    "window:is-maximizable", "window:is-minimizable", "window:is-closable", "window:is-visible",
    "window:is-enabled", "window:is-always-on-top", "window:show", "window:hide",
    "window:close", "window:set-focus", "window:set-size", "window:start-dragging",
    "window:toggle-maximize",
    // application information
    "app:name", "app:version", "app:identifier", "app:framework-version", "app:bundle-type",
    "app:multiple-windows", "app:register-listener", "app:remove-listener",
    // web views
    "webview:list", "webview:position", "webview:size", "webview:toggle-devtools",
    // images
    "image:from-pixels", "image:from-bytes", "image:from-path", "image:pixels", "image:size",
    // menus
    "menu:create", "menu:items", "menu:get", "menu:append", "menu:prepend", "menu:insert",
    "menu:remove", "menu:remove-at", "menu:popup", "menu:text", "menu:set-text",
    "menu:is-enabled", "menu:set-enabled", "menu:is-checked", "menu:set-checked",
    "menu:set-accelerator", "menu:set-icon", "menu:set-as-window-menu",
    "menu:set-as-app-menu", "menu:set-as-help-menu", "menu:set-as-windows-menu",
    "menu:default",
    // paths
    "path:resolve", "path:resolve-directory", "path:join", "path:normalize", "path:dirname",
    "path:basename", "path:extname", "path:is-absolute",
    // resources
    "resources:close",
    // tray
    "tray:new", "tray:get-by-id", "tray:remove-by-id", "tray:set-icon", "tray:set-menu",
    "tray:set-tooltip", "tray:set-title", "tray:set-visible", "tray:set-icon-as-template",
    "tray:set-temp-dir-path", "tray:set-show-menu-on-left-click",
    // updater
    "updater:check", "updater:download", "updater:install", "updater:download-and-install",
};

// Compares whole strings, case included, with no prefixes or wildcards: "window:set" does not
// match the entry "window:set-size".
bool contains(std::span<const std::string_view> list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// Each name must be spelled exactly as in the grant table. An operation whose name has no entry
// there is refused, so a new one needs both a case here and a row in the table.
std::string_view permission_name(PageOperation operation) {
  switch (operation) {
    case PageOperation::Listen: return "event:listen";
    case PageOperation::ScaleFactor: return "window:scale-factor";
    case PageOperation::InnerSize: return "window:inner-size";
    case PageOperation::SetSize: return "window:set-size";
    case PageOperation::Show: return "window:show";
    case PageOperation::SetFocus: return "window:set-focus";
    case PageOperation::Close: return "window:close";
    case PageOperation::StartDragging: return "window:start-dragging";
  }
  // Reached only by a value outside the enumeration. This name is not in the table, so the
  // permission check refuses it.
  return "unknown";
}

// The spans view constant arrays with static storage, so callers may keep them for the life of the
// program.
std::span<const std::string_view> granted_window_labels() { return window_labels; }

std::span<const std::string_view> granted_permissions() { return grants; }

std::optional<std::string> check_page_origin(std::string_view page_uri) {
  if (is_page_origin(page_uri)) return std::nullopt;
  // A foreign address can be very long, so at most its first 200 characters go into the error
  // text; a shorter one is quoted whole.
  return "a page of " + std::string(page_uri.substr(0, 200)) +
         " may not use the bridge: only our own pages may";
}

std::optional<std::string> check_page_permission(PageOperation operation,
                                                 std::string_view window_label,
                                                 std::string_view page_uri) {
  // The origin comes first, so a foreign page gets the origin error whatever the operation and
  // window are.
  if (auto refused = check_page_origin(page_uri)) return refused;
  const std::string_view name = permission_name(operation);
  // Both the label and the name must be listed, and a miss of either gives the same text. SetSize
  // from a window labelled "about" yields: window:set-size not allowed on window "about".
  if (!contains(window_labels, window_label) || !contains(grants, name)) {
    return std::string(name) + " not allowed on window \"" + std::string(window_label) + "\"";
  }
  return std::nullopt;
}

}  // namespace tovima::desktop
