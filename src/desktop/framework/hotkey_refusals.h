// How the global shortcut registrar words a refusal (see App::register_shortcut). The
// Windows registrar and the tests' stand-in for the framework both answer with these texts.
// Portable.
#pragma once

#include <string>
#include <string_view>

#include "desktop/framework/shortcut.h"

namespace tovima::desktop {

// The combination is held already, by this or another program:
// "HotKey already registered: Ctrl+Alt+K".
std::string shortcut_taken_refusal(const Shortcut& shortcut);

// The main key has no Windows virtual-key code: "Unable to register hotkey: Unknown VKCode for F30".
std::string unknown_key_refusal(std::string_view key);

}  // namespace tovima::desktop
