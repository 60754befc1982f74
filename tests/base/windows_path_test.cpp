/*
 * Checks how Windows paths are split, joined and judged absolute, using tables of inputs with
 * expected results. The split rows send one path through three functions, so its component,
 * extension and stem have to agree with each other. The system root rows check two functions at
 * once: the chosen folder, and the test for an absolute drive path that decides whether the given
 * value is used or C:\Windows takes its place.
 */
#include "base/windows_path.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tovima::base {
namespace {

// One row per path: its last component, extension and stem, all read by hand.
TEST(WindowsPath, ComponentExtensionAndStem) {
  struct Case {
    const char* path;
    const char* component;
    // No value means the name has no extension, while an empty string means it ends in a dot:
    // ".hidden" gives the first and "name." the second.
    std::optional<std::string> extension;
    const char* stem;
  };
  // Both slashes separate, and trailing ones are dropped before the component is taken. A colon
  // ends a drive prefix in "C:Tool.exe" but stays part of the name in "ms-settings:display".
  const Case cases[] = {
      {"C:\\Windows\\System32\\notepad.exe", "notepad.exe", "exe", "notepad"},
      {"C:/Tools/archive.tar.gz", "archive.tar.gz", "gz", "archive.tar"},
      {"C:\\Users\\me\\Desktop\\site.URL", "site.URL", "URL", "site"},
      {"D:\\Mixed/seps\\tool.msc", "tool.msc", "msc", "tool"},
      {"shell:AppsFolder\\Microsoft.WindowsCalculator_8wekyb3d8bbwe!App",
       "Microsoft.WindowsCalculator_8wekyb3d8bbwe!App", "WindowsCalculator_8wekyb3d8bbwe!App",
       "Microsoft"},
      {"C:\\Tools\\my.dir\\tool", "tool", std::nullopt, "tool"},
      {"C:\\Tools\\.hidden", ".hidden", std::nullopt, ".hidden"},
      {"C:\\Tools\\.hidden.ini", ".hidden.ini", "ini", ".hidden"},
      {"C:\\Tools\\name.", "name.", "", "name"},
      {"C:\\Tools\\app.exe\\", "app.exe", "exe", "app"},
      {"C:\\Tools\\app.exe\\//", "app.exe", "exe", "app"},
      {"C:\\Tools\\..", "..", std::nullopt, ""},
      {"C:\\Tools\\.", ".", std::nullopt, ""},
      {"App.lnk", "App.lnk", "lnk", "App"},
      {"a.b.url", "a.b.url", "url", "a.b"},
      {".lnk", ".lnk", std::nullopt, ".lnk"},
      {"C:Tool.exe", "Tool.exe", "exe", "Tool"},
      {"C:", "", std::nullopt, ""},
      {"C:\\", "", std::nullopt, ""},
      {"\\\\server\\share\\x.bat", "x.bat", "bat", "x"},
      {"ms-settings:display", "ms-settings:display", std::nullopt, "ms-settings:display"},
      {"Notas de vers\xC3\xA3o.lnk", "Notas de vers\xC3\xA3o.lnk", "lnk", "Notas de vers\xC3\xA3o"},
      {"", "", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(last_path_component(c.path), c.component);
    const std::optional<std::string_view> extension = path_extension(c.path);
    // Copying the view into an optional string gives both sides one type and keeps a missing
    // extension distinct from an empty one.
    EXPECT_EQ(extension ? std::optional<std::string>(*extension) : std::nullopt, c.extension);
    EXPECT_EQ(path_stem(c.path), c.stem);
  }
}

TEST(WindowsPath, JoinAddsOneSeparatorWhereNeeded) {
  EXPECT_EQ(join_path("C:\\Windows", "System32"), "C:\\Windows\\System32");
  EXPECT_EQ(join_path("C:\\Windows\\", "System32"), "C:\\Windows\\System32");
  EXPECT_EQ(join_path("C:/Windows/", "System32"), "C:/Windows/System32");
  EXPECT_EQ(join_path("", "System32"), "System32");
}

TEST(WindowsPath, SystemRootIsUsedOnlyWhenItIsAnAbsoluteDrivePath) {
  struct Case {
    const char* name;
    std::optional<std::string> system_root;
    const char* expected;
  };
  const Case cases[] = {
      {"unset", std::nullopt, "C:\\Windows"},
      {"empty", "", "C:\\Windows"},
      {"usual value", "C:\\WINDOWS", "C:\\WINDOWS"},
      {"other drive", "D:\\Win", "D:\\Win"},
      {"forward slash", "e:/Windows", "e:/Windows"},
      {"drive root", "F:\\", "F:\\"},
      {"relative name", "Windows", "C:\\Windows"},
      {"relative to the drive", "C:Windows", "C:\\Windows"},
      {"drive alone", "C:", "C:\\Windows"},
      {"rooted without drive", "\\Windows", "C:\\Windows"},
      {"not a drive letter", "1:\\Windows", "C:\\Windows"},
      {"blank", " ", "C:\\Windows"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(windows_folder(c.system_root), c.expected);
    // A root is accepted exactly when it comes back unchanged. "D:\Win" equals its expected
    // folder, so true is required; "C:Windows" differs from the fallback "C:\Windows", so false
    // is. An unset root is tested as an empty string.
    EXPECT_EQ(is_absolute_drive_path(c.system_root.value_or("")),
              std::string_view(c.expected) == c.system_root.value_or(""));
  }
}

}  // namespace
}  // namespace tovima::base
