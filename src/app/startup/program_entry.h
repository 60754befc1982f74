// The process entry: the diagnostic probe when asked for, else the launcher.
#pragma once

#include <string>
#include <vector>

namespace tovima::app {

// True when any argument, the program's own path included, is exactly "--probe".
bool wants_probe(const std::vector<std::string>& arguments);

// Runs the probe or the launcher for the process's command line (UTF-8, the program path
// first) and returns the process exit code: 1, with a line on standard error, when an
// error escapes either of them. Windows build only.
int program_entry(const std::vector<std::string>& arguments);

}  // namespace tovima::app
