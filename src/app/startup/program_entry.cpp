/*
 * Tests the command line for the probe switch; "--probe=1" does not match.
 */
#include "app/startup/program_entry.h"

#include <algorithm>

namespace tovima::app {

bool wants_probe(const std::vector<std::string>& arguments) {
  return std::find(arguments.begin(), arguments.end(), "--probe") != arguments.end();
}

}  // namespace tovima::app
