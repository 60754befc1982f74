// The shell jobs against Wine's own shell: real starts, real failure codes, a real reveal.
#include <gtest/gtest.h>
#include <windows.h>

#include <tlhelp32.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "app/commands/shell_jobs.h"
#include "support/started_program_win.h"
#include "support/temp_dir.h"
#include "sys/unique_handle.h"

namespace tovima::app {
namespace {

using base::Language;
namespace fs = std::filesystem;

using test_support::appears_within_seconds;
using test_support::system_folder;

TEST(ShellJobsWinTest, StartsAProgramWithItsArgumentsInItsFolder) {
  test_support::TempDir dir;
  // cmd runs in the given folder and gets the arguments as they are; the relative output
  // name only lands in `dir` when the folder was passed on.
  const auto error = start_entry(system_folder() + "\\cmd.exe", "/c echo started> marker.txt",
                                 dir.path().string(), false, Language::En);
  EXPECT_EQ(error, std::nullopt);
  EXPECT_TRUE(appears_within_seconds(dir / "marker.txt", 20));
}

TEST(ShellJobsWinTest, WordsTheShellsFailureCodes) {
  test_support::TempDir dir;
  EXPECT_EQ(start_entry((dir / "missing.exe").string(), "", "", false, Language::En),
            "The program file was not found.");
  EXPECT_EQ(shell_execute((dir / "missing.exe").string(), "", "", false, Language::PtBr),
            "O arquivo do programa não foi encontrado.");
}

// The explorer.exe processes this test program started (Wine's desktop process among them
// when this program was the first of the prefix), leaving out those in `known`.
std::set<DWORD> explorer_children(const std::set<DWORD>& known = {}) {
  std::set<DWORD> children;
  const sys::UniqueFileHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return children;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry)) {
    if (entry.th32ParentProcessID == ::GetCurrentProcessId() && ::lstrcmpiW(entry.szExeFile, L"explorer.exe") == 0 &&
        !known.contains(entry.th32ProcessID)) {
      children.insert(entry.th32ProcessID);
    }
  }
  return children;
}

// Wine's shell answers a reveal by starting an Explorer window on the folder, which would
// outlive the test and keep its output pipes open: the test ends it.
TEST(ShellJobsWinTest, RevealsAFileInExplorer) {
  test_support::TempDir dir;
  const fs::path file = dir / "shown.txt";
  { std::ofstream(file) << "shown"; }
  const std::set<DWORD> before = explorer_children();

  EXPECT_EQ(select_in_explorer(file.string(), Language::En), std::nullopt);

  std::set<DWORD> started;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (started.empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    started = explorer_children(before);
  }
  EXPECT_FALSE(started.empty()) << "no Explorer window was started";
  for (const DWORD id : started) {
    const sys::UniqueKernelHandle process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
    if (!process) continue;
    ::TerminateProcess(process.get(), 0);
    ::WaitForSingleObject(process.get(), 10000);
  }
}

TEST(ShellJobsWinTest, RefusesAPathThatIsNoShellItem) {
  test_support::TempDir dir;
  EXPECT_EQ(select_in_explorer((dir / "gone" / "nothing.txt").string(), Language::En),
            "Invalid path to open in Explorer.");
  EXPECT_EQ(select_in_explorer((dir / "gone.txt").string(), Language::PtBr),
            "Caminho inválido para abrir no Explorer.");
}

}  // namespace
}  // namespace tovima::app
