// Native-build stand-in: there is no window to hand the focus to.
#include "app/launcher/foreground.h"

namespace tovima::app {

void take_foreground(std::uintptr_t) {}

}  // namespace tovima::app
