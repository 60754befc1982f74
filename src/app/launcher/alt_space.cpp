/*
 * Builds the texts of the Alt+Space report purely from the values passed in.
 */
#include "app/launcher/alt_space.h"

#include "base/hex_text.h"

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

std::string keymenu_trace_message(std::uint64_t lparam, bool space_down, bool is_alt_space) {
  // The second escape stops at "o", which is no hex digit, so the two bytes remain the UTF-8 form
  // of "ç".
  return "SC_KEYMENU lparam=" + base::hex_text(lparam) + " espa\xC3\xA7o=" + (space_down ? "true" : "false") +
         " -> " + (is_alt_space ? "atalho" : "ignorado");
}

}  // namespace tovima::app
