#include "app/startup/program_entry.h"

#include "app/launcher/pages_win.h"
#include "app/probe/probe.h"
#include "app/startup/run.h"
#include "base/boundary.h"

namespace tovima::app {

int program_entry(const std::vector<std::string>& arguments) {
  // The process's entry is a boundary like the window procedures: whatever escapes the
  // probe or the start-up before the loop is named on standard error, and the process
  // ends with code 1 instead of aborting.
  constexpr int failed = 1;
  return base::guard_boundary("the program's start", failed, [&]() -> int {
    if (wants_probe(arguments)) {
      run_probe(arguments);
      return 0;
    }
    run(webview_page_host);
  });
}

}  // namespace tovima::app
