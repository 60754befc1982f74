/*
 * Pins down how a settings record turns into JSON and back, in memory and on disk. Text goes
 * through settings_from_text, where one bad known key rejects the whole record; JSON that is
 * already parsed goes through settings_from_value. Expected records come from with(), which starts
 * at the defaults, so a row shows only what differs. The SettingsFile tests load and save in a
 * temporary folder, where an unreadable file gives the default record and a failed save keeps the
 * old one.
 */
#include "base/settings.h"

#include <functional>
#include <ostream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/file_io.h"
#include "support/temp_dir.h"

namespace tovima::base {

// Failures show the record as its compact JSON.
void PrintTo(const Settings& settings, std::ostream* out) { *out << settings_json(settings); }

namespace {

// The sixteen lines that the default record saves as, without a final newline.
constexpr const char* default_file_text =
    "{\n"
    "  \"hotkey\": \"Alt+Space\",\n"
    "  \"hotkey_alt\": null,\n"
    "  \"autostart\": false,\n"
    "  \"language\": \"auto\",\n"
    "  \"sources\": {\n"
    "    \"start_menu\": true,\n"
    "    \"store\": true,\n"
    "    \"app_paths\": true,\n"
    "    \"system\": true,\n"
    "    \"settings_pages\": true\n"
    "  },\n"
    "  \"chrome\": \"auto\",\n"
    "  \"accent\": null,\n"
    "  \"max_results\": 8\n"
    "}";

// Applies the change to a default record, so a field that the change does not touch is expected to
// keep its default.
Settings with(const std::function<void(Settings&)>& change) {
  Settings settings;
  change(settings);
  return settings;
}

// The depth equals the argument: 2 gives "[[]]", and 0 gives an empty text, which is not valid
// JSON.
std::string nested_arrays(std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// Decodes by the file rules; a failure counts as the default record, as load_settings does.
Settings decode_or_default(std::string_view text) {
  // The error text is dropped here, so a row cannot tell a rejected text from one that decodes to
  // the defaults; NamesTheProblemOfAFailure looks at the error itself.
  Result<Settings> decoded = settings_from_text(text);
  if (decoded) return decoded.value();
  return Settings{};
}

// The expected value is a whole record, so a row also fails when a field it does not mention
// changes.
struct TextCase {
  const char* name;
  std::string text;
  Settings expected;
};

TEST(SettingsFromText, AppliesTheFileRules) {
  const Settings defaults;
  const Settings twelve = with([](Settings& s) { s.max_results = 12; });
  // Many rows pair a bad key with max_results 12 to show that nothing is applied in part: with
  // "hotkey": null the result is 8, the default, not 12. Null is accepted for hotkey_alt and
  // accent but not for hotkey or sources. Known keys may appear once, while unknown ones may
  // repeat. A max_results must be written as a plain unsigned integer, so 8.0 and 1e1 fail
  // although their values are whole, and 0 is kept without clamping.
  const TextCase cases[] = {
      {"empty file", "", defaults},
      {"null", "null", defaults},
      {"a number", "12", defaults},
      {"a string", "\"Alt+Space\"", defaults},
      {"true", "true", defaults},
      {"byte-order mark", "\xEF\xBB\xBF{\"max_results\": 12}", defaults},
      {"empty object", "{}", defaults},
      {"empty array", "[]", defaults},
      {"one key", "{\"max_results\": 12}", twelve},
      {"null hotkey drops every key", "{\"max_results\": 12, \"hotkey\": null}", defaults},
      {"null optional texts", "{\"hotkey_alt\": null, \"accent\": null}", defaults},
      {"language in wrong case drops every key", "{\"max_results\": 12, \"language\": \"pt-BR\"}", defaults},
      {"language pt-br", "{\"language\": \"pt-br\"}", with([](Settings& s) { s.language = Language::PtBr; })},
      {"language as one-key object", "{\"language\": {\"en\": null}}",
       with([](Settings& s) { s.language = Language::En; })},
      {"language object with two keys", "{\"language\": {\"en\": null, \"auto\": null}}", defaults},
      {"language object with a repeated key", "{\"language\": {\"en\": null, \"en\": null}}", defaults},
      {"language as a number", "{\"language\": 2}", defaults},
      {"chrome acrylic", "{\"chrome\": \"acrylic\"}", with([](Settings& s) { s.chrome = Chrome::Acrylic; })},
      {"chrome as one-key object", "{\"chrome\": {\"solid\": null}}",
       with([](Settings& s) { s.chrome = Chrome::Solid; })},
      {"chrome object with a value", "{\"max_results\": 12, \"chrome\": {\"solid\": 1}}", defaults},
      {"chrome unknown", "{\"chrome\": \"mica\"}", defaults},
      {"hotkey twice, same text", "{\"hotkey\": \"Alt+Space\", \"hotkey\": \"Alt+Space\"}", defaults},
      {"max_results twice", "{\"max_results\": 12, \"max_results\": 12}", defaults},
      {"unknown key twice", "{\"x\": 1, \"x\": 2, \"max_results\": 12}", twelve},
      {"key in wrong case is unknown", "{\"Max_Results\": 3, \"max_results\": 12}", twelve},
      {"sources object", "{\"sources\": {\"store\": false}}", with([](Settings& s) { s.sources.store = false; })},
      {"sources array", "{\"sources\": [false]}", with([](Settings& s) { s.sources.start_menu = false; })},
      {"sources full array", "{\"sources\": [true, false, true, false, true]}", with([](Settings& s) {
         // Array elements fill the switches in their saved order: start_menu, store, app_paths,
         // system, settings_pages. The second and fourth are false here, and a shorter array
         // leaves the rest at their defaults.
         s.sources.store = false;
         s.sources.system = false;
       })},
      {"sources with six elements", "{\"sources\": [true, true, true, true, true, true]}", defaults},
      {"sources with a repeated key", "{\"sources\": {\"store\": false, \"store\": false}}", defaults},
      {"sources with an unknown key", "{\"sources\": {\"web\": 1, \"system\": false}}",
       with([](Settings& s) { s.sources.system = false; })},
      {"sources null", "{\"sources\": null}", defaults},
      {"sources switch as a number", "{\"sources\": {\"store\": 0}}", defaults},
      {"autostart true", "{\"autostart\": true}", with([](Settings& s) { s.autostart = true; })},
      {"autostart as a string", "{\"autostart\": \"true\"}", defaults},
      {"max_results negative", "{\"max_results\": -1}", defaults},
      {"max_results with fraction", "{\"max_results\": 8.0}", defaults},
      {"max_results with exponent", "{\"max_results\": 1e1}", defaults},
      {"max_results as a string", "{\"max_results\": \"8\"}", defaults},
      {"max_results beyond 64 bits", "{\"max_results\": 18446744073709551616}", defaults},
      {"max_results zero", "{\"max_results\": 0}", with([](Settings& s) { s.max_results = 0; })},
      {"max_results largest", "{\"max_results\": 18446744073709551615}",
       with([](Settings& s) { s.max_results = 18446744073709551615u; })},
      {"empty hotkey kept", "{\"hotkey\": \"\"}", with([](Settings& s) { s.hotkey = ""; })},
      {"hotkey with blanks kept", "{\"hotkey\": \"  Ctrl+K \"}", with([](Settings& s) { s.hotkey = "  Ctrl+K "; })},
      {"texts with escapes and UTF-8", "{\"hotkey_alt\": \"Ctrl+\\u00e7\", \"accent\": \"#4c9dff\\n\"}",
       with([](Settings& s) {
         s.hotkey_alt = "Ctrl+\xC3\xA7";
         s.accent = "#4c9dff\n";
       })},
      {"second object after the value", "{\"max_results\": 12}{}", defaults},
      {"a letter after the value", "{\"max_results\": 12} x", defaults},
      {"NUL byte after the value", std::string("{\"max_results\": 12}\0x", 21), defaults},
      {"whitespace after the value", "{\"max_results\": 12} \r\n\t \n", twelve},
      {"whitespace before the value", " \n{\"max_results\": 12}", twelve},
      {"unknown keys with nested values", "{\"a\": {\"b\": [1, {\"c\": null}]}, \"d\": [[]], \"max_results\": 12}",
       twelve},
      {"comment", "{\"max_results\": 12 /* twelve */}", defaults},
      {"trailing comma", "{\"max_results\": 12,}", defaults},
      {"invalid UTF-8 in a string", "{\"hotkey\": \"Alt+\xFF\"}", defaults},
      {"raw control character in a string", "{\"hotkey\": \"Alt\tSpace\"}", defaults},
      {"positional form with four fields", "[\"Ctrl+K\", null, true, \"en\"]", with([](Settings& s) {
         // Positions follow the saved key order: hotkey, hotkey_alt, autostart, language. The null
         // in second place leaves hotkey_alt unset, and the four fields after the last element
         // take their defaults.
         s.hotkey = "Ctrl+K";
         s.autostart = true;
         s.language = Language::En;
       })},
      {"positional form with eight fields",
       "[\"A\", \"B\", false, \"auto\", [false], \"glass\", \"#fff\", 3]", with([](Settings& s) {
         // Position five is itself a positional list, so [false] turns off start_menu alone. Eight
         // is the full count, and the row with a ninth element is rejected.
         s.hotkey = "A";
         s.hotkey_alt = "B";
         s.sources.start_menu = false;
         s.chrome = Chrome::Glass;
         s.accent = "#fff";
         s.max_results = 3;
       })},
      {"positional form with nine fields", "[\"A\", null, false, \"auto\", [], \"auto\", null, 8, 1]", defaults},
      {"positional form with a wrong kind", "[\"A\", 1]", defaults},
      // The record is level 1, so an unknown key's value may nest 126 levels more.
      {"nesting of 127 levels", "{\"x\": " + nested_arrays(126) + ", \"max_results\": 12}", twelve},
      {"nesting of 128 levels in a skipped key", "{\"x\": " + nested_arrays(127) + ", \"max_results\": 12}",
       defaults},
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.name);
    // On a mismatch GoogleTest prints both records through PrintTo, so the differing key can be
    // read from the message.
    EXPECT_EQ(decode_or_default(c.text), c.expected);
  }
}

TEST(SettingsFromText, NamesTheProblemOfAFailure) {
  Result<Settings> decoded = settings_from_text("{\"hotkey\": null}");
  ASSERT_FALSE(decoded.ok());
  // Only the key's name is looked for, which leaves the wording of the message free to change.
  EXPECT_NE(decoded.error().find("hotkey"), std::string::npos);
}

TEST(SettingsFromValue, DecodesTheParsedArgument) {
  // Unlike the text table, success is a column of its own, because a failure is not replaced by
  // the default record here. The expected record is ignored when decodes is false.
  struct Case {
    const char* name;
    nlohmann::json value;
    bool decodes;
    Settings expected;
  };
  // nlohmann reads a braced list as an object when each element is a pair starting with a string,
  // and otherwise as an array. So {"extra", {1, 2}} is a key holding an array, and the five false
  // values under "sources" use the positional form.
  const Case cases[] = {
      {"missing keys take defaults", nlohmann::json{{"max_results", 12}, {"extra", {1, 2}}}, true,
       with([](Settings& s) { s.max_results = 12; })},
      {"positional form", nlohmann::json::array({"Ctrl+K", nullptr, true}), true, with([](Settings& s) {
         s.hotkey = "Ctrl+K";
         s.autostart = true;
       })},
      {"every field", nlohmann::json::parse(settings_json(with([](Settings& s) {
         // These changes have to match the ones in the expected record below, since the input is
         // that same record saved and parsed again.
         s.hotkey_alt = "Win+K";
         s.language = Language::PtBr;
         s.sources.settings_pages = false;
         s.chrome = Chrome::Solid;
       }))),
       true, with([](Settings& s) {
         s.hotkey_alt = "Win+K";
         s.language = Language::PtBr;
         s.sources.settings_pages = false;
         s.chrome = Chrome::Solid;
       })},
      {"null", nlohmann::json(nullptr), false, Settings{}},
      {"a string", nlohmann::json("settings"), false, Settings{}},
      {"negative max_results", nlohmann::json{{"max_results", -1}}, false, Settings{}},
      {"max_results with fraction", nlohmann::json{{"max_results", 8.0}}, false, Settings{}},
      {"language in wrong case", nlohmann::json{{"language", "EN"}}, false, Settings{}},
      {"no source switch is still decodable", nlohmann::json{{"sources", {false, false, false, false, false}}},
       true, with([](Settings& s) { s.sources = SourceToggles{false, false, false, false, false}; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<Settings> decoded = settings_from_value(c.value);
    // Must be an ASSERT, because the branch below reads the value or the error according to what
    // the row promises.
    ASSERT_EQ(decoded.ok(), c.decodes);
    if (c.decodes) {
      EXPECT_EQ(decoded.value(), c.expected);
    } else {
      // A failure has to carry some explanation, whatever its words.
      EXPECT_FALSE(decoded.error().empty());
    }
  }
}

TEST(SettingsJson, DefaultRecordSavesAsTheSixteenLines) {
  // Compares the full text, so key order, the two-space indent and the missing final newline are
  // all fixed by this line.
  EXPECT_EQ(settings_file_text(Settings{}), default_file_text);
  EXPECT_EQ(decode_or_default(default_file_text), Settings{});
}

TEST(SettingsJson, CompactFormHasNoWhitespace) {
  // Same keys in the same order as the file form; only the whitespace between tokens differs.
  EXPECT_EQ(settings_json(Settings{}),
            "{\"hotkey\":\"Alt+Space\",\"hotkey_alt\":null,\"autostart\":false,\"language\":\"auto\","
            "\"sources\":{\"start_menu\":true,\"store\":true,\"app_paths\":true,\"system\":true,"
            "\"settings_pages\":true},\"chrome\":\"auto\",\"accent\":null,\"max_results\":8}");
}

TEST(SettingsJson, EscapesOnlyWhatJsonRequires) {
  const Settings settings = with([](Settings& s) {
    s.hotkey = std::string("q\"b\\\b\f\n\r\t\x01\x1f\x7f \xC3\xA9", 15);
    s.accent = "/";
  });
  const std::string text = settings_json(settings);
  EXPECT_NE(text.find("\"hotkey\":\"q\\\"b\\\\\\b\\f\\n\\r\\t\\u0001\\u001f\x7f \xC3\xA9\""), std::string::npos) << text;
  // JSON allows a slash to be escaped but does not require it, so it must stay bare.
  EXPECT_NE(text.find("\"accent\":\"/\""), std::string::npos) << text;
}

TEST(SettingsJson, EveryRecordReadsBackIdentical) {
  const Settings records[] = {
      Settings{},
      with([](Settings& s) {
        s.hotkey = "Ctrl+Shift+\xE2\x82\xAC";
        // An empty text differs from null here: it must not come back as an unset optional.
        s.hotkey_alt = "";
        s.autostart = true;
        s.language = Language::En;
        // Neighbouring switches differ, so swapping two of them on the way out or in would be
        // noticed.
        s.sources = SourceToggles{false, true, false, true, false};
        s.chrome = Chrome::Glass;
        s.accent = "#4c9dff";
        // The largest 64-bit value would be rounded if it passed through a double.
        s.max_results = 18446744073709551615u;
      }),
      with([](Settings& s) {
        // The length is needed because the text starts with a NUL byte; without it the string
        // would end up empty.
        s.hotkey = std::string("\0\"\\\x1f", 4);
        s.language = Language::PtBr;
        s.chrome = Chrome::Solid;
        s.max_results = 0;
      }),
  };
  for (const Settings& record : records) {
    SCOPED_TRACE(settings_json(record));
    // Both the indented and the compact form must lead back to the same record.
    EXPECT_EQ(decode_or_default(settings_file_text(record)), record);
    EXPECT_EQ(decode_or_default(settings_json(record)), record);
  }
}

// GoogleTest builds a new fixture object for each test, so one test's settings file is not handed
// to the next through dir_.
class SettingsFile : public ::testing::Test {
 protected:
  std::filesystem::path settings_file() const { return dir_ / "settings.json"; }
  // Writes the text as given, which lets a test put down a file that save_settings_to would not
  // produce.
  void write_settings(std::string_view text) const { dir_.write_file("settings.json", text); }
  // An empty optional is never equal to a text, so comparing with it also checks that something
  // was read.
  std::optional<std::string> saved_text() const { return read_file(settings_file()); }

  test_support::TempDir dir_;
};

TEST_F(SettingsFile, MissingFileGivesDefaultsAndCreatesNothing) {
  EXPECT_EQ(load_settings_from(settings_file()), Settings{});
  // Loading must not write the defaults back as a side effect.
  EXPECT_FALSE(std::filesystem::exists(settings_file()));
}

TEST_F(SettingsFile, DamagedFileGivesDefaultsAndStaysAsItWas) {
  // The object is cut off after its comma, so even the complete max_results entry must not be
  // used.
  write_settings("{\"max_results\": 12,");
  EXPECT_EQ(load_settings_from(settings_file()), Settings{});
  EXPECT_EQ(saved_text(), "{\"max_results\": 12,");
}

TEST_F(SettingsFile, SaveThenLoadGivesTheSameRecord) {
  const Settings record = with([](Settings& s) {
    s.hotkey_alt = "Ctrl+Alt+K";
    s.sources.app_paths = false;
    s.max_results = 20;
  });
  save_settings_to(settings_file(), record);
  // Checks the bytes on disk apart from the loader, since a matching mistake in saving and loading
  // would still pass the next check.
  EXPECT_EQ(saved_text(), settings_file_text(record));
  EXPECT_EQ(load_settings_from(settings_file()), record);
  // The temporary file must be gone once the save has finished.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "settings.tmp"));
}

TEST_F(SettingsFile, FailedSaveLeavesThePreviousFileReadable) {
  const Settings previous = with([](Settings& s) { s.max_results = 5; });
  save_settings_to(settings_file(), previous);
  // A folder where the temporary file should go makes its write fail.
  std::filesystem::create_directory(dir_ / "settings.tmp");
  // The reload below is what judges this call: it must still give 5, not 6.
  save_settings_to(settings_file(), with([](Settings& s) { s.max_results = 6; }));
  EXPECT_EQ(load_settings_from(settings_file()), previous);
}

}  // namespace
}  // namespace tovima::base
