/*
 * Checks by table when a command line selects the probe: one argument must equal --probe in full
 * and in the same letter case, at whatever position, the program path included.
 */
#include "app/startup/program_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovima::app {
namespace {

TEST(ProgramEntry, SelectsTheProbeOnlyForTheExactArgument) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    bool probe;
  };
  // An empty list is a case too, so wants_probe cannot count on a program path in first place.
  const Case cases[] = {
      {"probe with query", {"tovima.exe", "--probe", "code"}, true},
      {"probe last", {"tovima.exe", "--probe"}, true},
      {"probe anywhere", {"tovima.exe", "a", "b", "--probe"}, true},
      {"program path itself", {"--probe"}, true},
      {"no arguments", {"tovima.exe"}, false},
      {"empty command line", {}, false},
      {"other letter case", {"tovima.exe", "--Probe"}, false},
      {"longer", {"tovima.exe", "--probe=1"}, false},
      {"trailing blank", {"tovima.exe", "--probe "}, false},
      {"single dash", {"tovima.exe", "-probe"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wants_probe(c.arguments), c.probe);
  }
}

}  // namespace
}  // namespace tovima::app
