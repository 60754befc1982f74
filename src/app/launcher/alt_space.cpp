#include "app/launcher/alt_space.h"

namespace tovima::app {

std::string alt_space_combination(std::uint32_t modifier_bits) {
  std::string text;
  if (modifier_bits & alt_space_ctrl) text += "Ctrl+";
  text += "Alt+";
  if (modifier_bits & alt_space_shift) text += "Shift+";
  if (modifier_bits & alt_space_super) text += "Super+";
  text += "Space";
  return text;
}

std::string hex_text(std::uint64_t value) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string reversed;
  do {
    reversed += digits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  return "0x" + std::string(reversed.rbegin(), reversed.rend());
}

std::string keymenu_trace_message(std::uint64_t lparam, bool space_down, bool is_alt_space) {
  return "SC_KEYMENU lparam=" + hex_text(lparam) + " espa\xC3\xA7o=" +
         (space_down ? "true" : "false") + " -> " + (is_alt_space ? "atalho" : "ignorado");
}

std::string style_trace_message(std::uint64_t exstyle_before, std::uint64_t exstyle_after,
                                std::uint64_t style_before, std::uint64_t style_after) {
  return "exstyle " + hex_text(exstyle_before) + "->" + hex_text(exstyle_after) + "  style " +
         hex_text(style_before) + "->" + hex_text(style_after);
}

}  // namespace tovima::app
