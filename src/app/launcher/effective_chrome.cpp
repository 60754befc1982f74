/*
 * Reads the transparency preference only for Auto; explicit styles resolve without that system
 * read.
 */
#include "app/launcher/window_dressing.h"

namespace tovima::app {

EffectiveChrome effective_chrome(base::Chrome chrome) {
  if (chrome != base::Chrome::Auto) return effective_chrome_for(chrome, std::nullopt);
  return effective_chrome_for(chrome, read_enable_transparency());
}

}  // namespace tovima::app
