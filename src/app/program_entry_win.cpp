/*
 * Picks the probe, which ends with code 0, or the launcher, which does not return.
 */
#include "app/program_entry.h"

#include "app/pages_win.h"
#include "app/probe.h"
#include "app/run.h"

namespace tovima::app {

int program_entry(const std::vector<std::string>& arguments) {
  if (wants_probe(arguments)) {
    run_probe(arguments);
    return 0;
  }
  run(webview_page_host);
}

}  // namespace tovima::app
