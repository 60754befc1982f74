#include "support/app_child_win.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <thread>
#include <utility>

#include "desktop/framework/app_win.h"
#include "desktop/framework/single_instance_win.h"
#include "sys/utf16.h"

namespace tovima::test_support {
namespace {

using desktop::App;
using desktop::AppHooks;
using desktop::Status;

// One line on standard output, written out at once: the process may end right after.
void say(const char* line) {
  std::printf("%s\n", line);
  std::fflush(stdout);
}

AppHooks hooks_for(const char* identifier) {
  AppHooks hooks;
  hooks.identifier = identifier;
  desktop::WindowDeclaration window;
  window.label = "main";
  window.visible = false;
  hooks.windows.push_back(window);
  return hooks;
}

// A setup hook that fails, by returning the failure or by throwing it. Should the failure
// not end the process, the loop goes on to the exit with 0 asked for here.
[[noreturn]] void setup_fails(const char* identifier, bool throws) {
  AppHooks hooks = hooks_for(identifier);
  hooks.setup = [throws](App& app) -> Status {
    app.post([&app] { app.request_exit(0); });
    if (throws) throw std::runtime_error("the tray menu could not be built");
    return Status::failure("the tray menu could not be built");
  };
  desktop::run_app(std::move(hooks), "TovimaTest");
}

// The request comes as the installer sends it, to the window it finds by class and title.
[[noreturn]] void quit_while_starting(const char* identifier) {
  AppHooks hooks = hooks_for(identifier);
  hooks.setup = [](App&) {
    say("setup");
    return Status();
  };
  hooks.on_quit_request = [](App& app) {
    say("quit");
    app.request_exit(0);
  };
  desktop::run_app(std::move(hooks), "TovimaTest", [identifier](desktop::WinApp&) {
    const HWND guard =
        ::FindWindowExW(HWND_MESSAGE, nullptr, desktop::kInstanceWindowClass, sys::to_utf16(identifier).c_str());
    if (guard == nullptr || !::PostMessageW(guard, WM_CLOSE, 0, 0)) say("no close request could be posted");
  });
}

// As the icon workers and the runtime's threads do: they are never stopped, and go on
// calling the app while its loop ends and after. The loop ends once all four are at it.
// While it runs they pause between calls, as the workers do (they make an icon, scan...),
// which leaves the loop a moment without jobs to take its exit in; once it has ended,
// they call as fast as they can.
[[noreturn]] void busy_after_loop(const char* identifier) {
  constexpr int kThreads = 4;
  constexpr int kCallsBeforeExit = 200;
  AppHooks hooks = hooks_for(identifier);
  hooks.setup = [](App& app) {
    static std::atomic<int> calls{0};
    static std::atomic<int> at_work{0};
    for (int i = 0; i < kThreads; ++i) {
      std::thread([&app] {
        ++at_work;
        for (;;) {
          const bool loop_running = app.emit("tovima://busy", nullptr).ok();
          app.window_exists("main");
          if (at_work == kThreads && ++calls == kCallsBeforeExit) app.request_exit(0);
          if (loop_running) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
      }).detach();
    }
    return Status();
  };
  desktop::run_app(std::move(hooks), "TovimaTest");
}

}  // namespace

void second_instance_main(const char* identifier) {
  AppHooks hooks = hooks_for(identifier);
  hooks.setup = [](App&) { return Status::failure("a second instance must not get this far"); };
  desktop::run_app(std::move(hooks), "TovimaTest");
}

void app_child_main(std::string_view name, const char* identifier) {
  if (name == "setup-fails") setup_fails(identifier, false);
  if (name == "setup-throws") setup_fails(identifier, true);
  if (name == "quit-while-starting") quit_while_starting(identifier);
  if (name == "busy-after-loop") busy_after_loop(identifier);
  std::fprintf(stderr, "no application case named %.*s\n", static_cast<int>(name.size()), name.data());
  std::exit(2);
}

}  // namespace tovima::test_support
