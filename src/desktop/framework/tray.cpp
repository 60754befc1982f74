/*
 * Builds a text menu item, storing its accelerator as written once parse_shortcut has accepted it.
 */
#include "desktop/framework/tray.h"

#include <utility>

#include "desktop/framework/shortcut.h"

namespace tovima::desktop {

std::optional<MenuItem> make_text_item(std::string id, std::string text, bool enabled,
                                       std::optional<std::string> accelerator) {
  MenuItem item;
  item.id = std::move(id);
  item.text = std::move(text);
  item.enabled = enabled;
  if (accelerator) {
    // An empty string is refused too; no accelerator means an unset optional.
    if (!parse_shortcut(*accelerator)) return std::nullopt;
    item.accelerator = std::move(*accelerator);
  }
  return item;
}

}  // namespace tovima::desktop
