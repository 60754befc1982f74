// Reading one variable of the process environment as UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovima::base {

// The variable's value; nothing when it is unset, when the name is empty or when the value
// is not valid Unicode (a value the program could not hand back to the system unchanged).
// Names are matched as the system matches them (without regard to case on Windows).
std::optional<std::string> env_var(std::string_view name);

}  // namespace tovima::base
