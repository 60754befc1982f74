// The launcher's start-up sequence, on the process's main thread: the three data files, the
// first catalogue and AppState, the framework's hooks (single instance first, then the
// shortcuts, the updater and start with Windows as the loop starts them), the application
// configuration built on an 8 MiB-stack thread, then the event loop.
#pragma once

namespace tovima::app {

// Never returns: the process ends with the event loop's exit code (0 for a second start,
// which hands its arguments to the running instance and creates nothing). Start-up never
// fails because of a data file; a configuration thread that cannot be created, or an
// application that cannot be built, ends the process at once with a message on standard
// error. Windows build only.
[[noreturn]] void run();

}  // namespace tovima::app
