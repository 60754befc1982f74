// One program argument written so that the Windows C runtime (CommandLineToArgvW rules)
// reads it back unchanged; used for the installer's switches.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tovima::update {

std::string quote_windows_argument(std::string_view argument);

// The arguments quoted and joined by blanks.
std::string windows_command_line(const std::vector<std::string>& arguments);

}  // namespace tovima::update
