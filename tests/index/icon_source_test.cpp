/*
 * Checks two steps on an icon's source: swapping a settings page for the settings program, and
 * finding a source's extension. The system root and the file check are passed in as arguments, so
 * no case depends on the machine's environment or disk.
 */
#include "index/icon_source.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

namespace tovima::index {
namespace {

FileExists files(std::set<std::string> existing) {
  return [existing = std::move(existing)](std::string_view path) { return existing.contains(std::string(path)); };
}

TEST(IconSource, SettingsPagesUseTheSettingsAppWhenItExists) {
  const std::string app = "D:\\Win\\ImmersiveControlPanel\\SystemSettings.exe";
  struct Case {
    const char* name;
    std::string source;
    std::optional<std::string> system_root;
    FileExists exists;
    std::string expected;
  };
  // The empty-root case also lists the relative path as existing, so joining onto an empty root
  // would be caught choosing it.
  const Case cases[] = {
      {"settings page, app present", "ms-settings:display", "D:\\Win", files({app}), app},
      {"root with trailing separator", "ms-settings:", "D:\\Win\\", files({app}), app},
      {"no SystemRoot falls back to C:\\Windows", "ms-settings:sound", std::nullopt,
       files({"C:\\Windows\\ImmersiveControlPanel\\SystemSettings.exe"}),
       "C:\\Windows\\ImmersiveControlPanel\\SystemSettings.exe"},
      {"empty SystemRoot falls back to C:\\Windows", "ms-settings:sound", "",
       files({"C:\\Windows\\ImmersiveControlPanel\\SystemSettings.exe",
              "ImmersiveControlPanel\\SystemSettings.exe"}),
       "C:\\Windows\\ImmersiveControlPanel\\SystemSettings.exe"},
      {"app missing keeps the page", "ms-settings:display", "D:\\Win", files({}), "ms-settings:display"},
      {"prefix is case-sensitive", "MS-SETTINGS:display", "D:\\Win", files({app}), "MS-SETTINGS:display"},
      {"other sources untouched", "C:\\Tools\\a.exe", "D:\\Win", files({app}), "C:\\Tools\\a.exe"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(icon_source(c.source, c.system_root, c.exists), c.expected);
  }
}

TEST(IconSource, ExtensionOfTheLastPathComponent) {
  struct Case {
    const char* source;
    std::optional<std::string> expected;
  };
  // nullopt means no extension, an empty string a final dot with nothing after it. The last dot of
  // the last component counts, so archive.tar.gz gives gz and my.dir\tool gives nothing; a
  // trailing separator is skipped.
  const Case cases[] = {
      {"C:\\Windows\\System32\\notepad.exe", "exe"},
      {"C:/Tools/archive.tar.gz", "gz"},
      {"C:\\Users\\me\\Desktop\\site.URL", "URL"},
      {"shell:AppsFolder\\Microsoft.WindowsCalculator_8wekyb3d8bbwe!App", "WindowsCalculator_8wekyb3d8bbwe!App"},
      {"C:\\Tools\\my.dir\\tool", std::nullopt},
      {"C:\\Tools\\.hidden", std::nullopt},
      {"C:\\Tools\\..", std::nullopt},
      {"C:\\Tools\\name.", ""},
      {"C:\\Tools\\app.exe\\", "exe"},
      {"ms-settings:display", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(source_extension(c.source), c.expected);
  }
}

}  // namespace
}  // namespace tovima::index
