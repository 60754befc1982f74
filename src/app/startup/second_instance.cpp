/*
 * Answers a second start by toggling the main window, whatever arguments came with it.
 */
#include "app/startup/second_instance.h"

#include "app/launcher/launcher_window.h"

namespace tovima::app {

void on_second_instance(desktop::App& app, AppState& state, const std::vector<std::string>&, const std::string&) {
  toggle_main(app, state);
}

}  // namespace tovima::app
