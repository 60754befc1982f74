/*
 * Pins the sentences given when starting a program or opening Explorer fails, and the values
 * handed to the shell for a start. Nothing is launched here: the functions get plain numbers and
 * strings, and their results are compared whole. In the error functions std::nullopt means
 * success. The two kinds of result divide at different points: a ShellExecute result succeeds
 * above 32, an Explorer result from 0 up.
 */
#include "app/commands/shell_errors.h"

#include <gtest/gtest.h>

namespace tovima::app {
namespace {

using base::Language;

// The border lies between 32, still an error, and 33. Codes without a sentence of their own, such
// as 4, 25 and 30, share one fallback that quotes the number, while 27 and 31 share the same
// specific sentence.
TEST(ShellErrorsTest, MapsEveryShellExecuteResult) {
  struct Case {
    const char* name;
    std::int64_t result;
    std::optional<std::string> english;
  };
  const Case cases[] = {
      {"33 is the first success", 33, std::nullopt},
      {"a real instance value", 42, std::nullopt},
      {"0 out of resources", 0, "Out of memory or system resources."},
      {"1 has no message of its own", 1, "Windows refused to run it (code 1)."},
      {"2 file not found", 2, "The program file was not found."},
      {"3 path not found", 3, "The program folder was not found."},
      {"4 is refused", 4, "Windows refused to run it (code 4)."},
      {"5 access denied", 5, "Access denied \u2014 elevation was refused or the file is blocked."},
      {"8 out of memory", 8, "Not enough memory to start the program."},
      {"25 is refused", 25, "Windows refused to run it (code 25)."},
      {"26 sharing", 26, "The file is in use by another process."},
      {"27 association incomplete", 27, "Windows does not know what to open this item with."},
      {"28 DDE timeout is refused", 28, "Windows refused to run it (code 28)."},
      {"30 DDE busy is refused", 30, "Windows refused to run it (code 30)."},
      {"31 no association", 31, "Windows does not know what to open this item with."},
      {"32 DLL not found", 32, "A required DLL was not found."},
      {"a negative value in signed decimal", -7, "Windows refused to run it (code -7)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shell_execute_error(c.result, Language::En), c.english);
  }
}

TEST(ShellErrorsTest, WordsFailuresInTheGivenLanguage) {
  EXPECT_EQ(shell_execute_error(2, Language::PtBr), "O arquivo do programa não foi encontrado.");
  EXPECT_EQ(shell_execute_error(1, Language::PtBr), "O Windows recusou a execução (código 1).");
  // The number is 0x80004005 read as a signed 32-bit value: 2147500037 - 4294967296 = -2147467259.
  EXPECT_EQ(explorer_error(-2147467259, Language::PtBr), "O Explorer recusou a operação (-2147467259).");
  EXPECT_EQ(explorer_bad_path_error(Language::PtBr), "Caminho inválido para abrir no Explorer.");
}

TEST(ShellErrorsTest, ExplorerFailsOnlyOnNegativeResults) {
  EXPECT_EQ(explorer_error(0, Language::En), std::nullopt);
  EXPECT_EQ(explorer_error(1, Language::En), std::nullopt);  // S_FALSE still succeeded
  // E_ACCESSDENIED, 0x80070005: the minus sign and the magnitude's digits.
  EXPECT_EQ(explorer_error(static_cast<std::int32_t>(0x80070005u), Language::En),
            "Explorer refused the operation (-2147024891).");
}

// Empty parameters or an empty folder must come out as std::nullopt, not as an empty string.
// Elevation changes the verb and leaves the other values as they were.
TEST(ShellErrorsTest, PassesTheItemsValuesSeparatelyAndEmptyOnesAsNone) {
  struct Case {
    const char* name;
    bool elevated;
    std::string params, dir;
    ShellCall expected;
  };
  // The path holds a blank, and the cases expect it back without quotes added around it.
  const std::string file = R"(C:\Apps\My Tool\tool.exe)";
  const Case cases[] = {
      {"plain open, none for empty values", false, "", "", {"open", file, std::nullopt, std::nullopt}},
      {"elevation asks through runas", true, "", "", {"runas", file, std::nullopt, std::nullopt}},
      {"arguments with quotes and blanks stay one untouched value", false, R"(--x "a b" & calc)",
       R"(C:\Apps\My Tool)", {"open", file, R"(--x "a b" & calc)", R"(C:\Apps\My Tool)"}},
      {"a folder alone", false, "", R"(C:\Work)", {"open", file, std::nullopt, R"(C:\Work)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shell_call_for(file, c.params, c.dir, c.elevated), c.expected);
  }
}

}  // namespace
}  // namespace tovima::app
