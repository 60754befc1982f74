// Test entry shared by both builds.
#include <gtest/gtest.h>

#ifdef _WIN32
#include <string_view>

#include "support/app_child_win.h"
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  // The child switches are compared before GoogleTest sees the arguments, and argc is checked
  // first so that argv[2] is there to read.
  if (argc >= 3 && std::string_view(argv[1]) == tovima::test_support::kSecondInstanceSwitch) {
    tovima::test_support::second_instance_main(argv[2]);
  }
  if (argc == 4 && std::string_view(argv[1]) == tovima::test_support::kAppChildSwitch) {
    tovima::test_support::app_child_main(argv[2], argv[3]);
  }
#endif
  // Takes GoogleTest's own flags out of argc and argv, so it must run before RUN_ALL_TESTS.
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
