// The user's whole configuration, "settings.json" in the data folder.
//
// A plain value record. In memory it lives in AppState behind the settings reader-writer
// lock; on disk only set_settings writes it (save_settings), and start-up reads it once
// (load_settings) before any other thread exists. Reading never fails: a file that cannot
// be used as a whole gives the default record, so start-up never depends on it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "base/language.h"
#include "base/result.h"
#include "base/strict_json.h"

namespace tovima::base {

// Window style of the launcher; Auto is resolved against the system when applied.
enum class Chrome : std::uint8_t { Auto = 0, Glass = 1, Acrylic = 2, Solid = 3 };

// One switch per source, in the order of model::SourceKind.
struct SourceToggles {
  bool start_menu = true;
  bool store = true;
  bool app_paths = true;
  bool system = true;
  bool settings_pages = true;

  friend bool operator==(const SourceToggles&, const SourceToggles&) = default;
};

// Field order is also the key order of every JSON form.
struct Settings {
  std::string hotkey = "Alt+Space";
  std::optional<std::string> hotkey_alt;
  bool autostart = false;
  Language language = Language::Auto;
  SourceToggles sources;
  Chrome chrome = Chrome::Auto;
  std::optional<std::string> accent;  // passed to the pages unchecked, e.g. "#4c9dff"
  std::uint64_t max_results = 8;      // kept as stored; users clamp it themselves

  friend bool operator==(const Settings&, const Settings&) = default;
};

// The JSON names of the languages and window styles, in Language and Chrome order. The pages
// name them in ui/src/types.ts (languageKeys, chromeKeys), and a native test holds the lists
// together.
inline constexpr std::array<std::string_view, 3> language_keys = {"auto", "pt-br", "en"};
inline constexpr std::array<std::string_view, 4> chrome_keys = {"auto", "glass", "acrylic", "solid"};

// language_keys and chrome_keys by value.
std::string_view language_key(Language language);
std::string_view chrome_key(Chrome chrome);

// "settings.json" in the data folder, or the defaults on any failure. Never writes.
Settings load_settings();
Settings load_settings_from(const std::filesystem::path& file);

// Decodes the text of a settings file by the strict file rules (no BOM, no trailing
// characters, no repeated known key, nesting up to 127 levels).
Result<Settings> settings_from_text(std::string_view text);

// Decodes the already parsed argument of set_settings; the error names the problem.
Result<Settings> settings_from_value(const nlohmann::json& value);

// The record as the pages get it ("get_settings", "set_settings", "tovima://settings"):
// an object with the keys in field order.
nlohmann::ordered_json settings_value(const Settings& settings);

// The indented file form (two spaces per level, no final newline) and the compact form
// of settings_value.
std::string settings_file_text(const Settings& settings);
std::string settings_json(const Settings& settings);

// Writes the indented form to "settings.tmp" and moves it over "settings.json". Failures
// are ignored: the previous file stays whole.
void save_settings(const Settings& settings);
void save_settings_to(const std::filesystem::path& file, const Settings& settings);

}  // namespace tovima::base
