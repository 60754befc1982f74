#include "app/program_entry.h"

#include <cstdio>

#include "app/probe.h"

namespace tovima::app {

int program_entry(const std::vector<std::string>& arguments) {
  if (wants_probe(arguments)) {
    run_probe(arguments);
    return 0;
  }
  // The launcher itself (window, web view, tray) is not part of this build yet.
  std::fputs("tovima: the launcher is not built yet; run with --probe for the diagnostic\n", stderr);
  return 1;
}

}  // namespace tovima::app
