/*
 * Checks how one holder of an identifier hears from other processes. A second start runs as a real
 * child process that hands over its arguments and folder, and a posted WM_CLOSE stands for the
 * installer's request to quit. Both reach the holder through callbacks on the thread that acquired
 * the guard, so the tests pump messages while they wait. Each identifier carries the process id,
 * which keeps test programs running side by side from meeting in one guard.
 */
#include "desktop/framework/single_instance_win.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/app_child_win.h"
#include "support/message_pump_win.h"
#include "support/temp_dir.h"
#include "sys/unique_handle.h"
#include "sys/utf16.h"

namespace tovima::desktop {
namespace {

using testing::ElementsAre;

// A null module handle means the executable of this process, so the child is the same test
// program, and a switch tells it which part to play.
std::wstring this_program() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

TEST(SingleInstance, ASecondStartHandsOverItsArgumentsAndExitsWithZero) {
  const std::string identifier = "tovima-test-instance-" + std::to_string(::GetCurrentProcessId());
  std::optional<HandOver> received;
  DWORD received_on = 0;
  // The callback writes to locals declared before the guard; they are destroyed after it, so it
  // cannot outlive what it refers to.
  const auto guard = SingleInstanceGuard::acquire(identifier, HandOver{}, [&](HandOver hand_over) {
    received = std::move(hand_over);
    received_on = ::GetCurrentThreadId();
  });
  ASSERT_TRUE(guard) << "the first holder of a fresh identifier";

  const test_support::TempDir folder;
  // CreateProcessW may write into the command line, hence a mutable string and data(). The quotes
  // keep a program path with blanks in one piece.
  std::wstring command = L"\"" + this_program() + L"\" " + sys::to_utf16(test_support::kSecondInstanceSwitch) +
                         L" " + sys::to_utf16(identifier) + L" one \"two words\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started{};
  ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               folder.path().c_str(), &startup, &started));
  sys::UniqueKernelHandle process(started.hProcess);
  sys::UniqueKernelHandle thread(started.hThread);

  ASSERT_TRUE(test_support::pump_until([&] { return received.has_value(); }, 30000));
  DWORD exit_code = 99;
  // A wait of 0 ms only polls the child, so messages are still pumped here while it finishes.
  ASSERT_TRUE(test_support::pump_until([&] {
    return ::WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0;
  }, 30000));
  ASSERT_TRUE(::GetExitCodeProcess(process.get(), &exit_code));
  EXPECT_EQ(exit_code, 0u);

  // Program path, switch, identifier, "one" and "two words" make five; the path is left out of the
  // comparison below.
  ASSERT_EQ(received->arguments.size(), 5u);
  EXPECT_THAT(std::vector<std::string>(received->arguments.begin() + 1, received->arguments.end()),
              ElementsAre(test_support::kSecondInstanceSwitch, identifier, "one", "two words"));
  EXPECT_EQ(std::filesystem::path(sys::to_utf16(received->working_folder)), folder.path());
  EXPECT_EQ(received_on, ::GetCurrentThreadId());
}

// What the installer does to ask a running launcher to quit: find the message window by
// its class and the identifier, and post WM_CLOSE to it.
TEST(SingleInstance, ACloseMessageToTheWindowAsksTheHolderToQuitAndKeepsTheGuard) {
  const std::string identifier = "tovima-test-close-" + std::to_string(::GetCurrentProcessId());
  int requests = 0;
  DWORD requested_on = 0;
  const auto guard = SingleInstanceGuard::acquire(identifier, HandOver{}, {}, [&] {
    ++requests;
    requested_on = ::GetCurrentThreadId();
  });
  ASSERT_TRUE(guard);
  // Message-only windows are found only when HWND_MESSAGE is given as the parent.
  const HWND window = ::FindWindowExW(HWND_MESSAGE, nullptr, kInstanceWindowClass, sys::to_utf16(identifier).c_str());
  ASSERT_NE(window, nullptr) << "the window is found by its class and the identifier";

  ASSERT_TRUE(::PostMessageW(window, WM_CLOSE, 0, 0));
  ASSERT_TRUE(test_support::pump_until([&] { return requests == 1; }, 10000));
  EXPECT_EQ(requested_on, ::GetCurrentThreadId());
  // The default handling of WM_CLOSE destroys a window, so its survival shows that the message was
  // taken as a request only.
  EXPECT_TRUE(::IsWindow(window)) << "the guard keeps its window";
  ::SendMessageW(window, WM_CLOSE, 0, 0);
  // A message sent to a window of the same thread is handled before the call returns, so no
  // pumping is needed for the second count.
  EXPECT_EQ(requests, 2);

  // A guard that takes no requests ignores them, and keeps its window all the same.
  const std::string deaf = identifier + "-deaf";
  const auto deaf_guard = SingleInstanceGuard::acquire(deaf, HandOver{}, {});
  ASSERT_TRUE(deaf_guard);
  const HWND deaf_window = ::FindWindowExW(HWND_MESSAGE, nullptr, kInstanceWindowClass, sys::to_utf16(deaf).c_str());
  ASSERT_NE(deaf_window, nullptr);
  ::SendMessageW(deaf_window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(::IsWindow(deaf_window));
}

TEST(SingleInstance, IdentifiersAreSeparateGuards) {
  const std::string base = "tovima-test-guard-" + std::to_string(::GetCurrentProcessId());
  const auto first = SingleInstanceGuard::acquire(base + "-a", HandOver{}, {});
  ASSERT_TRUE(first);
  const auto other = SingleInstanceGuard::acquire(base + "-b", HandOver{}, {});
  EXPECT_TRUE(other);
  // A backslash in the identifier cannot break the object's name.
  EXPECT_TRUE(SingleInstanceGuard::acquire(base + "\\c", HandOver{}, {}));
}

}  // namespace
}  // namespace tovima::desktop
