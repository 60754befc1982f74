// The injected bridge script (bridge.js beside this header), embedded at build time.
#pragma once

#include <string_view>

namespace tovima::desktop {

// The script's UTF-8 text, added to every document before the page's own scripts.
std::string_view bridge_script_text();
// Its source expression for the pages' script-src, "'sha256-...'": the policy of every page
// we serve admits the bridge by its hash and nothing else that is inline.
std::string_view bridge_script_hash();

}  // namespace tovima::desktop
