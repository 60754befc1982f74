// The test program doubles as a second start of an application: run with
// "--tovima-second-instance <identifier> [arguments...]" it goes through run_app as the
// program would. It should find the first instance, hand over and end with 0; should it
// become the first instance itself, its setup hook fails and it ends with 1.
#pragma once

namespace tovima::test_support {

constexpr char kSecondInstanceSwitch[] = "--tovima-second-instance";

[[noreturn]] void second_instance_main(const char* identifier);

}  // namespace tovima::test_support
