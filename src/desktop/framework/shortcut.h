// Global shortcut texts: "Alt+Space", "Ctrl+Shift+K", "Super+F5". Modifiers come first, then
// one main key, joined by "+". Names are matched without regard to ASCII case and blanks
// around each part are ignored, so " alt + SPACE " is the same combination as "Alt+Space".
//
// The main keys are the names the settings page produces: letters, digits, F1 to F99 and
// the named keys below. F25 to F99 parse (the page can produce them) but Windows has no
// virtual-key code for them, which the registrar reports when asked to register one.
// Portable.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovima::desktop {

// Modifier bits, in the order a shortcut text lists them.
enum Modifier : std::uint8_t {
  kCtrl = 1,
  kAlt = 2,
  kShift = 4,
  kSuper = 8,
};

struct NamedKey {
  std::string_view name;
  std::uint32_t vk;  // its Windows virtual-key code
};

// The main keys that are neither a letter, a digit nor a function key, with their Windows
// virtual-key codes (winuser.h values, written out so that the portable build needs no
// Windows header). The settings page produces the same names (ui/src/settings/accelerator.ts),
// and a native test holds the two lists together.
inline constexpr std::array named_keys{
    NamedKey{"Space", 0x20},     NamedKey{"Enter", 0x0D},     NamedKey{"Tab", 0x09},
    NamedKey{"Home", 0x24},      NamedKey{"End", 0x23},       NamedKey{"Insert", 0x2D},
    NamedKey{"Delete", 0x2E},    NamedKey{"Backquote", 0xC0}, NamedKey{"Minus", 0xBD},
    NamedKey{"Equal", 0xBB},     NamedKey{"Backslash", 0xDC}, NamedKey{"Semicolon", 0xBA},
    NamedKey{"Quote", 0xDE},     NamedKey{"Comma", 0xBC},     NamedKey{"Period", 0xBE},
    NamedKey{"Slash", 0xBF},     NamedKey{"Up", 0x26},        NamedKey{"Down", 0x28},
    NamedKey{"Left", 0x25},      NamedKey{"Right", 0x27},
};

struct Shortcut {
  std::uint8_t modifiers = 0;  // Modifier bits
  std::string key;             // the main key's canonical name, e.g. "Space", "K", "F5"

  friend bool operator==(const Shortcut&, const Shortcut&) = default;
};

// Nothing when the text is not one combination of known names: no main key, two main
// keys, a repeated modifier, an empty part ("Ctrl+" or "Ctrl++"), an unknown name.
std::optional<Shortcut> parse_shortcut(std::string_view text);

// The canonical text: "Ctrl+Alt+Shift+Super+" as held, then the key ("Ctrl+Alt+Space").
std::string shortcut_text(const Shortcut& shortcut);

// The Windows virtual-key code of a main key name, or 0 when it has none (F25 and up).
std::uint32_t virtual_key_code(std::string_view key);

}  // namespace tovima::desktop
