// Alt+Space inside the settings window: Windows turns it into the system-menu command
// (WM_SYSCOMMAND with SC_KEYMENU) and the page never sees the key, so the window's
// subclass reports it to the page itself. These are the portable pieces of that report.
#pragma once

#include <cstdint>
#include <string>

namespace tovima::app {

// Modifier bits carried by the registered "TovimaAltSpace" message's WPARAM.
inline constexpr std::uint32_t alt_space_ctrl = 1;
inline constexpr std::uint32_t alt_space_shift = 2;
inline constexpr std::uint32_t alt_space_super = 4;  // either Windows key

// The combination as the shortcut fields show it: the held modifiers in the order Ctrl,
// Alt, Shift, Super, then Space; Alt and Space are always there ("Alt+Space" up to
// "Ctrl+Alt+Shift+Super+Space"). Other bits are ignored.
std::string alt_space_combination(std::uint32_t modifier_bits);

// The trace line of one SC_KEYMENU command, without the "tovima: " prefix:
// "SC_KEYMENU lparam=0x20 espaço=true -> atalho".
std::string keymenu_trace_message(std::uint64_t lparam, bool space_down, bool is_alt_space);

}  // namespace tovima::app
