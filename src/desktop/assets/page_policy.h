// The security policy of our pages, as the Content-Security-Policy text the web view host
// sends with every HTML page. Portable.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace tovima::desktop {

struct PolicyDirective {
  std::string_view name;                      // e.g. "script-src"
  std::span<const std::string_view> sources;  // in order, e.g. "'self'"
};

// The directives in order, joined by "; ", each its name followed by its sources separated
// by blanks; `extra_script_sources` are appended to script-src (when the policy has one).
std::string policy_text(std::span<const PolicyDirective> policy,
                        std::span<const std::string_view> extra_script_sources = {});

}  // namespace tovima::desktop
