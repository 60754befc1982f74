/*
 * Turns the values read from one registry sub-key into a catalogue entry that can be launched.
 * app_paths_entry drives the rest: it rejects unsuitable names, cleans and checks the path, then
 * derives the display name and an alias from the stem. Nothing is kept between calls, and the file
 * test comes in as a parameter.
 */
#include "index/app_paths.h"

#include <utility>

#include "base/ascii.h"
#include "base/utf8.h"
#include "index/scan_rules.h"
#include "search/unicode.h"

namespace tovima::index {
namespace {

constexpr std::string_view exe_suffix = ".exe";

bool ends_with_exe(std::string_view text) {
  return base::ends_with_ignoring_ascii_case(text, exe_suffix);
}

}  // namespace

std::vector<AppPathsLocation> app_paths_locations() {
  constexpr std::string_view native_key = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths";
  constexpr std::string_view wow_key =
      "SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\App Paths";
  std::vector<AppPathsLocation> locations;
  for (RegistryHive hive : {RegistryHive::LocalMachine, RegistryHive::CurrentUser}) {
    locations.push_back({hive, std::string(native_key)});
    locations.push_back({hive, std::string(wow_key)});
  }
  return locations;
}

bool is_program_key_name(std::string_view key_name) {
  return key_name.size() > 3 && ends_with_exe(key_name);
}

std::string program_stem(std::string_view key_name) {
  std::string_view stem = key_name;
  // At most two suffixes go: "x.exe.exe" gives "x", but "x.exe.exe.exe" gives "x.exe".
  for (int i = 0; i < 2 && ends_with_exe(stem); ++i) {
    stem.remove_suffix(exe_suffix.size());
  }
  return std::string(stem);
}

std::string program_display_name(std::string_view stem) {
  std::string name;
  std::size_t start = 0;
  // "my_tool-x" has 9 characters: its pieces start at 0, 3 and 8, then start becomes 10 and the
  // loop ends.
  while (start <= stem.size()) {
    std::size_t end = stem.find_first_of("_-.", start);
    if (end == std::string_view::npos) end = stem.size();
    std::u32string piece = base::utf8_to_chars(stem.substr(start, end - start));
    start = end + 1;
    // Doubled, leading or trailing separators give empty pieces; skipping them avoids stray blanks
    // and keeps piece[0] valid.
    if (piece.empty()) continue;
    if (!name.empty()) name += ' ';
    for (char32_t c : search::to_upper_full(piece[0])) base::append_utf8(name, c);
    name += base::chars_to_utf8(std::u32string_view(piece).substr(1));
  }
  return name;
}

// Expansion runs last, so quotes or blanks that a variable's value brings in stay. Each end loses
// its quotes on its own, balanced or not.
std::string clean_registry_path(std::string_view value) {
  std::string_view path = trim_white_space(value);
  while (!path.empty() && path.front() == '"') path.remove_prefix(1);
  while (!path.empty() && path.back() == '"') path.remove_suffix(1);
  return expand_env_vars(path);
}

std::optional<model::Entry> app_paths_entry(const AppPathsKey& key, const FileExists& file_exists) {
  if (!is_program_key_name(key.name) || !key.program) return std::nullopt;
  std::string path = clean_registry_path(*key.program);
  if (path.empty() || is_excluded_path(path) || !file_exists(path)) return std::nullopt;

  std::string stem = program_stem(key.name);
  std::string name = program_display_name(stem);
  if (is_junk_name(name)) return std::nullopt;

  // An explicit "Path" wins even when it is empty: the program asked for it.
  std::string work_dir =
      key.working_dir ? clean_registry_path(*key.working_dir) : parent_folder(path);

  model::Entry entry;
  // The id and the subtitle need path before it is moved into the launch below.
  entry.id = item_id(path + "|");
  entry.name = std::move(name);
  entry.subtitle = path;
  entry.kind = model::ItemKind::App;
  entry.launch = model::FileLaunch{std::move(path), std::string(), std::move(work_dir)};
  entry.aliases.push_back(std::move(stem));
  entry.source = model::SourceKind::AppPaths;
  return entry;
}

}  // namespace tovima::index
