// The test program doubles as small applications for the tests of run_app, which ends
// its process: run with "--tovima-app-child <case> <identifier>" it runs that case's
// application through run_app, keyed on the identifier. The tests start it, then read its
// standard output and error and its exit code (tests/desktop/framework/run_app_win_test.cpp).
#pragma once

#include <string_view>

namespace tovima::test_support {

constexpr char kAppChildSwitch[] = "--tovima-app-child";

// The cases:
//   setup-fails         the setup hook asks the loop to end with 0, then returns the
//                       failure "the tray menu could not be built"
//   setup-throws        the same, but it throws the failure as a std::runtime_error
//   quit-while-starting a close request is posted to the single-instance window before
//                       the loop runs; "setup" and "quit" are written to standard output
//                       as the setup hook and the quit hook run, and the quit ends the loop
//   busy-after-loop     four threads keep calling the app, and one of them ends the loop
// An unknown case ends the process with 2.
[[noreturn]] void app_child_main(std::string_view name, const char* identifier);

}  // namespace tovima::test_support
