// run_app, which ends its process: the test program runs its small applications
// (support/app_child_win.h) as child processes and looks at how each one ended.
#include "desktop/framework/app_win.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/file_io.h"
#include "support/app_child_win.h"
#include "support/temp_dir.h"
#include "sys/unique_handle.h"
#include "sys/utf16.h"

namespace tovima::desktop {
namespace {

struct Ending {
  bool ended = false;  // by itself, within the time allowed
  DWORD code = 0;
  std::string out;  // standard output and error, without the carriage returns of text mode
  std::string err;
};

std::wstring this_program() {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

sys::UniqueFileHandle inheritable_file(const std::filesystem::path& path) {
  SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
  return sys::UniqueFileHandle(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                             &inherited, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

std::string text_of(const std::filesystem::path& file) {
  std::string text = base::read_file(file).value_or("(unreadable)");
  text.erase(std::remove(text.begin(), text.end(), '\r'), text.end());
  return text;
}

// Runs the named application in a child process and waits for it to end; one that is
// still running after 30 s is ended and reported as such.
Ending run_child(const std::string& name) {
  const test_support::TempDir folder;
  const std::string identifier = "tovima-test-app-child-" + std::to_string(::GetCurrentProcessId()) + "-" + name;
  Ending ending;
  {
    sys::UniqueFileHandle out = inheritable_file(folder / "out");
    sys::UniqueFileHandle err = inheritable_file(folder / "err");
    if (!out || !err) {
      ADD_FAILURE() << "no files for the child's output";
      return ending;
    }
    std::wstring command = L"\"" + this_program() + L"\" " + sys::to_utf16(test_support::kAppChildSwitch) + L" " +
                           sys::to_utf16(name) + L" " + sys::to_utf16(identifier);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out.get();
    startup.hStdError = err.get();
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started)) {
      ADD_FAILURE() << "the child could not be started";
      return ending;
    }
    const sys::UniqueKernelHandle process(started.hProcess);
    const sys::UniqueKernelHandle thread(started.hThread);
    ending.ended = ::WaitForSingleObject(process.get(), 30000) == WAIT_OBJECT_0;
    if (!ending.ended) {
      ::TerminateProcess(process.get(), 99);
      ::WaitForSingleObject(process.get(), 10000);
    }
    ::GetExitCodeProcess(process.get(), &ending.code);
  }
  ending.out = text_of(folder / "out");
  ending.err = text_of(folder / "err");
  return ending;
}

// Returned or thrown, the failure is written once, as the framework's own message, and the
// process ends at once with 1 (it never reaches the exit with 0 that the hook asked for).
TEST(RunApp, ASetupHookThatFailsEndsTheProcessWithItsError) {
  for (const char* name : {"setup-fails", "setup-throws"}) {
    const Ending ending = run_child(name);
    ASSERT_TRUE(ending.ended) << name << ": the program ran on after its setup hook failed";
    EXPECT_EQ(ending.code, 1u) << name;
    EXPECT_EQ(ending.err, "falha ao iniciar o Tovima: the tray menu could not be built\n") << name;
    EXPECT_EQ(ending.out, "") << name;
  }
}

// What the installer sends may come while the program is still starting: it is kept, and
// honoured once the setup hook has run.
TEST(RunApp, AQuitRequestedWhileStartingComesAfterTheSetupHook) {
  const Ending ending = run_child("quit-while-starting");
  ASSERT_TRUE(ending.ended) << "the quit request was lost";
  EXPECT_EQ(ending.code, 0u);
  EXPECT_EQ(ending.out, "setup\nquit\n");
  EXPECT_EQ(ending.err, "");
}

// Threads still calling the app when its loop ends find it there, answering that the loop
// has ended, until the process ends with the loop's code. An app destroyed under them
// shows as a crash report or a pure virtual call on standard error, or as another code.
TEST(RunApp, ThreadsThatStillCallTheAppAsItsLoopEndsDoNotOutliveIt) {
  for (int run = 1; run <= 5; ++run) {
    const Ending ending = run_child("busy-after-loop");
    ASSERT_TRUE(ending.ended) << "run " << run;
    EXPECT_EQ(ending.code, 0u) << "run " << run;
    EXPECT_EQ(ending.err, "") << "run " << run;
  }
}

}  // namespace
}  // namespace tovima::desktop
