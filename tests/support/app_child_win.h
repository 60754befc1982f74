// The test program doubles as small applications for the tests of run_app, which ends
// its process. The tests start it, then read its standard output and error and its exit
// code.
//
// Run with "--tovima-app-child <case> <identifier>" it runs that case's application
// through run_app, keyed on the identifier (tests/desktop/framework/run_app_win_test.cpp).
//
// Run with "--tovima-second-instance <identifier> [arguments...]" it is a second start of an
// application, going through run_app as the program would. It should find the first
// instance, hand over and end with 0; should it become the first instance itself, its setup
// hook fails and it ends with 1 (tests/desktop/framework/single_instance_win_test.cpp).
#pragma once

#include <string_view>

namespace tovima::test_support {

constexpr char kAppChildSwitch[] = "--tovima-app-child";
constexpr char kSecondInstanceSwitch[] = "--tovima-second-instance";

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

[[noreturn]] void second_instance_main(const char* identifier);

}  // namespace tovima::test_support
