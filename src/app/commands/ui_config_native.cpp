// The native build has no DWM colour to read.
#include "app/commands/ui_config.h"

namespace tovima::app {

std::optional<std::uint32_t> read_accent_color() { return std::nullopt; }

}  // namespace tovima::app
