// tovima_page_host.exe: the native side of the pages shown in Chromium (tests/ui/page_host),
// run under Wine. It speaks JSON lines with the driver over standard input and output (see
// page_host/page_host_lines.h): lines in are handed to the page host on the main thread, lines
// out are written whole from any thread. The window framework, the router, the permissions
// and the asset protocol are the program's own; the loop ends when standard input ends.
//
//   tovima_page_host.exe --launcher      the launcher itself, built and run as tovima.exe
//                                        runs it (app/startup/run.h), with its pages shown here
//   tovima_page_host.exe --bridge-test   the bridge test pages and the test commands
//                                        (page_host/test_commands.h) in two windows,
//                                        "main" (shown) and "settings" (hidden)
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "app/app_context.h"
#include "app/startup/run.h"
#include "desktop/assets/asset_protocol.h"
#include "desktop/framework/app_win.h"
#include "page_host/bridge_test_pages.h"
#include "page_host/line_reader.h"
#include "page_host/line_writer.h"
#include "page_host/page_host_lines.h"
#include "page_host/test_commands.h"

namespace {

using namespace tovima;

desktop::WindowDeclaration test_window(const char* label, bool visible) {
  desktop::WindowDeclaration window;
  window.label = label;
  window.title = std::string("Bridge test ") + label;
  window.page = "bridge.html";
  window.width = 480;
  window.height = 320;
  window.visible = visible;
  window.focused = visible;
  window.decorations = false;  // the inner size is then the whole window
  return window;
}

// Hands every line of standard input to the host on the main thread, and ends the loop when
// the input ends. Nothing when the thread cannot start; the loop is then asked to end.
std::optional<std::thread> start_input(desktop::App& app, desktop::LinesPageHost& host) {
  std::optional<std::thread> reader = page_host::start_line_reader(
      stdin,
      [&app, &host](std::string line) { app.post([&host, line = std::move(line)] { host.handle_line(line); }); },
      [&app] { app.request_exit(0); });
  if (!reader) {
    std::fputs("tovima_page_host: no thread to read standard input\n", stderr);
    app.request_exit(1);
  }
  return reader;
}

std::unique_ptr<desktop::LinesPageHost> make_lines_host(desktop::App& app, const app::AppContext& context,
                                                        desktop::CommandHandler dispatcher,
                                                        page_host::LineWriter& writer) {
  return std::make_unique<desktop::LinesPageHost>(
      app, std::move(dispatcher), desktop::asset_request_answerer(context.assets, context.security_policy),
      [&writer](std::string line) { writer.write(line); });
}

[[noreturn]] void run_launcher(page_host::LineWriter& writer) {
  // Never joined: run_app ends the process when its loop ends.
  std::optional<std::thread> reader;
  app::run([&writer, &reader](desktop::App& app, const app::AppContext& context,
                              desktop::CommandHandler dispatcher) -> std::unique_ptr<desktop::PageHost> {
    std::unique_ptr<desktop::LinesPageHost> host = make_lines_host(app, context, std::move(dispatcher), writer);
    reader = start_input(app, *host);
    return host;
  });
}

[[noreturn]] void run_bridge_test(page_host::LineWriter& writer) {
  desktop::AppHooks hooks;
  // Its own guard per process, so that test runs side by side never hand over to each other.
  hooks.identifier = "com.sarvint.tovima.page-host." + std::to_string(::GetCurrentProcessId());
  hooks.windows = {test_window("main", true), test_window("settings", false)};

  // Never destroyed, nor the reader joined: run_app ends the process when its loop ends,
  // and replies still on their way need the host and the commands.
  std::unique_ptr<desktop::LinesPageHost> host;
  std::unique_ptr<page_host::TestCommands> commands;
  std::optional<std::thread> reader;
  const auto configure = [&](desktop::WinApp& app) {
    commands = std::make_unique<page_host::TestCommands>(app);
    host = make_lines_host(
        app, app::app_context(page_host::bridge_test_pages()),
        [&commands](desktop::CommandCall call) { return commands->handle(std::move(call)); }, writer);
    app.set_page_host(host.get());
    reader = start_input(app, *host);
  };
  desktop::run_app(std::move(hooks), "TovimaPageHostTest", configure);
}

}  // namespace

int main(int argc, char** argv) {
  // Lines are LF-terminated both ways, whatever the C runtime's text mode would make of them.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  page_host::LineWriter writer(stdout);
  if (argc == 2 && std::strcmp(argv[1], "--bridge-test") == 0) run_bridge_test(writer);
  if (argc == 2 && std::strcmp(argv[1], "--launcher") == 0) run_launcher(writer);
  std::fputs("usage: tovima_page_host.exe --launcher | --bridge-test\n", stderr);
  return 2;
}
