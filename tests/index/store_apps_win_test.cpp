// The Applications folder enumeration against the shell of the machine the tests run on.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "index/store_apps.h"
#include "sys/com.h"

namespace tovima::index {
namespace {

// Each check runs on a thread of its own, whose COM state no other test has touched.
void on_fresh_thread(const std::function<void()>& check) { std::thread(check).join(); }

// Wine's Applications folder lists no packaged apps, so nothing about an enumerated item can
// be checked here; which items count as packaged is store_apps_test.cpp's.
TEST(AppsFolderWinTest, GivesNothingOutsideAnApartment) {
  on_fresh_thread([] { EXPECT_TRUE(enumerate_apps_folder().empty()); });
}

}  // namespace
}  // namespace tovima::index
