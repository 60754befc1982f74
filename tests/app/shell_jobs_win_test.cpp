// The shell jobs against Wine's own shell: real starts, real failure codes, a real reveal.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "app/shell_jobs.h"
#include "support/started_program_win.h"
#include "support/temp_dir.h"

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

// Only paths that become no shell item: a successful reveal starts an Explorer window that
// outlives the test and keeps its output pipes open (and needs a display to succeed).
TEST(ShellJobsWinTest, RefusesAPathThatIsNoShellItem) {
  test_support::TempDir dir;
  EXPECT_EQ(select_in_explorer((dir / "gone" / "nothing.txt").string(), Language::En),
            "Invalid path to open in Explorer.");
  EXPECT_EQ(select_in_explorer((dir / "gone.txt").string(), Language::PtBr),
            "Caminho inválido para abrir no Explorer.");
}

}  // namespace
}  // namespace tovima::app
