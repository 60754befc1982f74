// The settings window's Alt+Space capture goes only on a window of the calling thread: the
// subclass helpers work on no other (and Wine faults on another program's window, which
// every test on the shared desktop may own).
#include <windows.h>

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <thread>
#include <type_traits>

#include "app/launcher/settings_window.h"
#include "support/fake_app.h"

namespace tovima::app {
namespace {

struct WindowCloser {
  void operator()(HWND window) const { ::DestroyWindow(window); }
};
using OwnedWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowCloser>;

OwnedWindow make_window() {
  return OwnedWindow(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr, nullptr, nullptr));
}

std::uintptr_t id_of(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

TEST(AltSpaceCapture, GoesOnAWindowOfTheCallingThread) {
  test_support::FakeApp app;
  OwnedWindow window = make_window();
  ASSERT_TRUE(window);
  EXPECT_TRUE(install_alt_space_capture(app, id_of(window.get())));
}

TEST(AltSpaceCapture, LeavesAWindowOfAnotherThreadAndAHandleThatIsNoWindowAlone) {
  test_support::FakeApp app;
  std::promise<HWND> created;
  std::promise<void> checked;
  std::thread owner([&] {
    OwnedWindow window = make_window();
    created.set_value(window.get());
    checked.get_future().wait();
  });
  const HWND foreign = created.get_future().get();
  if (foreign != nullptr) {
    const auto procedure_before = ::GetWindowLongPtrW(foreign, GWLP_WNDPROC);
    EXPECT_FALSE(install_alt_space_capture(app, id_of(foreign)));
    EXPECT_EQ(::GetWindowLongPtrW(foreign, GWLP_WNDPROC), procedure_before);
  }
  checked.set_value();
  owner.join();
  ASSERT_NE(foreign, nullptr);

  EXPECT_FALSE(install_alt_space_capture(app, id_of(foreign)));  // destroyed with its thread
}

}  // namespace
}  // namespace tovima::app
