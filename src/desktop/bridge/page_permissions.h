// What the pages may ask of the framework's own page operations (subscribing to events and
// operating their own window). The program's commands need no grant: either page may call
// any of them.
//
// The grants are fixed when the program is built: every granted operation applies to the
// windows labelled "main" and "settings", to pages of our own origin only, without scopes;
// nothing is denied. A page of any other origin (should one ever load) and any other window
// get nothing, and the same origin rule guards the commands (see bridge_router.h).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tovima::desktop {

// The page operations the bridge offers besides commands.
enum class PageOperation {
  Listen,        // subscribe to an event
  ScaleFactor,   // the window's scale factor
  InnerSize,     // the client area's size in physical pixels
  SetSize,       // resize in physical pixels
  Show,
  SetFocus,
  Close,
  StartDragging  // a native window drag from a drag region
};

// The operation's name in the grant table, e.g. "window:set-size".
std::string_view permission_name(PageOperation operation);

// The window labels the grants apply to, and every granted operation name.
std::span<const std::string_view> granted_window_labels();
std::span<const std::string_view> granted_permissions();

// Nothing when the page of window `window_label`, showing `page_uri`, may run `operation`;
// otherwise the error text that rejects the page's call.
std::optional<std::string> check_page_permission(PageOperation operation,
                                                 std::string_view window_label,
                                                 std::string_view page_uri);

// The origin rule alone, for calls that need no grant (commands): nothing when the page is
// ours, otherwise the error text.
std::optional<std::string> check_page_origin(std::string_view page_uri);

}  // namespace tovima::desktop
