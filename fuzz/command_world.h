// The application's command dispatcher over the recording stand-in of the desktop, for the
// fuzz targets that drive commands: a catalogue of three items, no shell, a data folder of
// its own. One per fuzz process; its state carries over from input to input.
#pragma once

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/commands/invoke_handler.h"
#include "search/catalog.h"
#include "support/fake_app.h"

namespace tovima::fuzz {

struct CommandWorld {
  CommandWorld() {
    // The data folder (usage.json of "launch" and "clear_usage") stays in a folder of its own.
    ::setenv("TMPDIR", "/tmp/tovima-commands-fuzz", 1);
    std::vector<model::Entry> entries(3);
    entries[0].id = "a";
    entries[0].name = "Notepad";
    entries[0].launch = model::FileLaunch{"C:\\n.exe", "", ""};
    entries[1].id = "b";
    entries[1].name = "Display";
    entries[1].launch = model::ShellLaunch{"ms-settings:display"};
    entries[2].id = "c";
    entries[2].name = "Services";
    entries[2].launch = model::ShellLaunch{"C:\\s.msc"};
    app.end_loop();  // nothing posted to the main thread piles up
    state = std::make_shared<app::AppState>(base::Settings{}, search::prepare_search_items(entries), model::Usage{});
    const auto fail = [](base::Language) -> std::optional<std::string> { return "no shell"; };
    context = std::make_shared<app::CommandContext>(app::CommandContext{
        .state = state,
        .app = app,
        .runtime = runtime,
        .shell = {[](const std::string&, const std::string&, const std::string&, bool,
                     base::Language) -> std::optional<std::string> { return std::nullopt; },
                  [](const std::string&, base::Language) -> std::optional<std::string> { return std::nullopt; },
                  fail},
        .ui_system = [] { return app::UiSystemValues{}; },
    });
  }
  test_support::FakeApp app;
  app::CommandRuntime runtime{2, 4};
  std::shared_ptr<app::AppState> state;
  std::shared_ptr<const app::CommandContext> context;
};

}  // namespace tovima::fuzz
