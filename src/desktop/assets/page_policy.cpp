/*
 * Writes a list of policy directives as one line of Content-Security-Policy text.
 */
#include "desktop/assets/page_policy.h"

namespace tovima::desktop {

std::string policy_text(std::span<const PolicyDirective> policy,
                        std::span<const std::string_view> extra_script_sources) {
  std::string text;
  for (const PolicyDirective& directive : policy) {
    if (!text.empty()) text += "; ";
    text += directive.name;
    for (std::string_view source : directive.sources) {
      text += ' ';
      text += source;
    }
    // The extra sources must be added before the next "; ", or they would belong to another
    // directive. A directive without sources is written as its bare name.
    if (directive.name == "script-src") {
      for (std::string_view source : extra_script_sources) {
        text += ' ';
        text += source;
      }
    }
  }
  return text;
}

}  // namespace tovima::desktop
