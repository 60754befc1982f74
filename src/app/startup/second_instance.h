// A second start of the program while this one runs: the single-instance guard ends the
// second process and hands its arguments and working folder over to this one, on the main
// thread.
#pragma once

#include <string>
#include <vector>

#include "app/app_state.h"
#include "desktop/framework/app.h"

namespace tovima::app {

// Both texts are ignored: the launcher is hidden when it is visible and shown otherwise.
void on_second_instance(desktop::App& app, AppState& state, const std::vector<std::string>& arguments,
                        const std::string& working_folder);

}  // namespace tovima::app
