/*
 * Checks find_runtime_client and parse_runtime_version without the real environment, registry or
 * disk. Each search test fills a Machine, whose search() hands its variable, keys and files to the
 * code under test as a RuntimeSearch. found_dll runs that search and folds the result into one
 * string, a library path or "missing: " with the reason, so that a table row can state either
 * outcome in the same field.
 */
#include "desktop/webview2/webview2_runtime.h"

#include <map>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace tovima::desktop {
namespace {

constexpr const char* stable = "{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";
constexpr const char* beta = "{2CD8A007-E189-409D-A2C8-9AF4EF3C72AA}";
constexpr const char* canary = "{65C35B14-6C1D-4122-AC46-7148CC9D6497}";

struct Machine {
  std::optional<std::string> variable;
  std::map<std::pair<RegistryHive, std::string>, std::string> keys;
  std::set<std::string> files;

  // The lambdas capture this and read the maps when called, so the Machine must outlive the search
  // made from it.
  RuntimeSearch search() const {
    return {variable, "C:\\Program Files\\Tovima",
            [this](RegistryHive hive, std::string_view channel) -> std::optional<std::string> {
              const auto found = keys.find({hive, std::string(channel)});
              if (found == keys.end()) return std::nullopt;
              return found->second;
            },
            [this](const std::string& path) { return files.count(path) > 0; }};
  }
};

// kind is checked only when a library was found; EXPECT_EQ does not stop the function, so the path
// is still returned and compared.
std::string found_dll(const Machine& machine, RuntimeKind kind) {
  const auto result = find_runtime_client(machine.search());
  if (const auto* missing = std::get_if<RuntimeMissing>(&result)) return "missing: " + missing->reason;
  EXPECT_EQ(std::get<RuntimeClient>(result).kind, kind);
  return std::get<RuntimeClient>(result).dll_path;
}

// Ends in a backslash and dll_tail starts with one, so a bare version fits between them.
const std::string edge = "C:\\Program Files (x86)\\Microsoft\\EdgeWebView\\Application\\";
const std::string dll_tail = "\\EBWebView\\x64\\EmbeddedBrowserWebView.dll";

TEST(FindRuntimeClient, TheFolderVariableNamesAFixedVersionRuntime) {
  Machine machine;
  machine.files = {"D:\\runtime\\EBWebView\\x64\\EmbeddedBrowserWebView.dll",
                   "C:\\Program Files\\Tovima\\wv\\EBWebView\\x64\\EmbeddedBrowserWebView.dll",
                   "\\\\server\\share\\wv\\EBWebView\\x64\\EmbeddedBrowserWebView.dll",
                   edge + "131.0.2903.146" + dll_tail};
  // A complete installed runtime, key and file, stands ready: if the search fell back to it, the
  // last row would get this path instead of its missing message.
  machine.keys[{RegistryHive::Machine, stable}] = edge + "131.0.2903.146";
  struct Case {
    const char* variable;
    std::string expected;
  };
  // An absolute folder works with or without a trailing backslash; wv is joined to the program
  // folder given in search().
  const Case cases[] = {
      {"D:\\runtime", "D:\\runtime\\EBWebView\\x64\\EmbeddedBrowserWebView.dll"},
      {"D:\\runtime\\", "D:\\runtime\\EBWebView\\x64\\EmbeddedBrowserWebView.dll"},
      {"wv", "C:\\Program Files\\Tovima\\wv\\EBWebView\\x64\\EmbeddedBrowserWebView.dll"},
      {"\\\\server\\share\\wv", "\\\\server\\share\\wv\\EBWebView\\x64\\EmbeddedBrowserWebView.dll"},
      // The registry is not consulted once the variable names a folder.
      {"E:\\nothing-here", "missing: no WebView2 runtime in WEBVIEW2_BROWSER_EXECUTABLE_FOLDER "
                           "(E:\\nothing-here\\EBWebView\\x64\\EmbeddedBrowserWebView.dll is missing)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.variable);
    machine.variable = c.variable;
    EXPECT_EQ(found_dll(machine, RuntimeKind::FixedVersion), c.expected);
  }
}

TEST(FindRuntimeClient, AnEmptyVariableLeavesTheInstalledRuntime) {
  Machine machine;
  machine.variable = "";
  machine.keys[{RegistryHive::User, stable}] = edge + "120.0.2210.91";
  machine.files = {edge + "120.0.2210.91" + dll_tail};
  EXPECT_EQ(found_dll(machine, RuntimeKind::Installed), edge + "120.0.2210.91" + dll_tail);
}

TEST(FindRuntimeClient, ChannelsInOrderMachineBeforeUser) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::pair<RegistryHive, std::string>, std::string>> keys;
    std::string expected;
  };
  const std::string a = edge + "131.0.2903.146";
  const std::string b = "C:\\Users\\u\\AppData\\Local\\Microsoft\\EdgeWebView\\Application\\132.0.1.0";
  const std::string c = "C:\\Canary\\133.0.0.1";
  // Channel counts before hive: in the second row stable under User beats beta under Machine. The
  // version does not decide, since the first two rows pick 131.0.2903.146 over 132.0.1.0.
  const Case cases[] = {
      {"machine before user", {{{RegistryHive::User, stable}, b}, {{RegistryHive::Machine, stable}, a}}, a + dll_tail},
      {"the stable channel before beta", {{{RegistryHive::Machine, beta}, b}, {{RegistryHive::User, stable}, a}}, a + dll_tail},
      {"a later channel when the earlier are absent", {{{RegistryHive::User, canary}, c}}, c + dll_tail},
      {"too old a version is passed over", {{{RegistryHive::Machine, stable}, edge + "86.0.615.99"}, {{RegistryHive::User, beta}, b}}, b + dll_tail},
      {"a folder that is no version is passed over", {{{RegistryHive::Machine, stable}, edge + "latest"}, {{RegistryHive::User, canary}, c}}, c + dll_tail},
      {"a library that is not there is passed over", {{{RegistryHive::Machine, stable}, "C:\\gone\\131.0.1.1"}, {{RegistryHive::User, canary}, c}}, c + dll_tail},
      {"no key at all", {}, "missing: no installed runtime was found"},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    Machine machine;
    for (const auto& [key, folder] : row.keys) machine.keys[key] = folder;
    machine.files = {a + dll_tail, b + dll_tail, c + dll_tail, edge + "86.0.615.99" + dll_tail,
                     edge + "latest" + dll_tail};
    EXPECT_EQ(found_dll(machine, RuntimeKind::Installed), row.expected);
  }
}

TEST(ParseRuntimeVersion, FourNumbersAndNothingElse) {
  EXPECT_EQ(parse_runtime_version("131.0.2903.146"), (std::array<std::uint32_t, 4>{131, 0, 2903, 146}));
  EXPECT_EQ(parse_runtime_version("86.0.616.0"), (std::array<std::uint32_t, 4>{86, 0, 616, 0}));
  // Too few or too many parts, a letter, a sign, an empty part or a trailing space must refuse the
  // whole text, not yield the numbers read so far.
  for (const char* bad : {"", "131", "131.0.2903", "131.0.2903.146.1", "131.0.2903.x", "-1.0.0.0",
                          "131..2903.146", "131.0.2903.146 "}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(parse_runtime_version(bad), std::nullopt);
  }
}

}  // namespace
}  // namespace tovima::desktop
