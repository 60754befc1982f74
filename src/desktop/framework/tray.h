// The tray icon and its menu as the application declares them. Portable.
//
// Menu items are plain text items with an identifier and an optional accelerator text
// shown beside the text (it is a label only: the global shortcut registrar, not the menu,
// acts on the keys), or separators.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tovima::desktop {

struct MenuItem {
  enum class Kind { Text, Separator };
  Kind kind = Kind::Text;
  std::string id;
  std::string text;
  bool enabled = true;
  std::string accelerator;  // empty: none

  static MenuItem separator() {
    MenuItem item;
    item.kind = Kind::Separator;
    return item;
  }
};

// A text item; nothing when the accelerator is given but is not a shortcut text that the
// registrar understands (see shortcut.h), in which case the caller may retry without.
std::optional<MenuItem> make_text_item(std::string id, std::string text, bool enabled,
                                       std::optional<std::string> accelerator);

using Menu = std::vector<MenuItem>;

// 32-bit RGBA pixels, rows top to bottom, four bytes per pixel, not premultiplied.
struct IconImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgba;
};

enum class MouseButton { Left, Right, Middle };
enum class ButtonState { Down, Up };

struct TrayIconEvent {
  enum class Kind { Click, DoubleClick, Move };
  Kind kind = Kind::Click;
  MouseButton button = MouseButton::Left;
  ButtonState state = ButtonState::Up;
  friend bool operator==(const TrayIconEvent&, const TrayIconEvent&) = default;
};

}  // namespace tovima::desktop
