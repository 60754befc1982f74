// Native-build stand-ins: there is no window to dress and no registry to read.
#include "app/launcher/chrome.h"

namespace tovima::app {

void apply_tool_window_style(NativeHandle) {}
void apply_backdrop(NativeHandle) {}
void clear_backdrop(NativeHandle) {}
void apply_corner_preference(NativeHandle, EffectiveChrome) {}
std::optional<std::uint32_t> read_enable_transparency() { return std::nullopt; }

}  // namespace tovima::app
