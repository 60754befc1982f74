// The native build has no Windows user locale, so an automatic language means English.
#include "base/messages.h"

namespace tovima::base {

std::optional<std::string> user_locale_name() { return std::nullopt; }

}  // namespace tovima::base
