// Merge design: three hash maps from key texts to output positions live for one merge
// (KeyPositions; the keys of each entry are built in two reused buffers).
//   launch keys  lower-cased shell target, or lower-cased path + "|" + lower-cased args;
//   file paths   lower-cased path of File entries (first appended entry wins);
//   name keys    the folded name (first appended entry wins).
// Every entry costs a constant number of look-ups, so the merge is linear in the input.
// Lower-casing is the full Unicode mapping of the whole text, not the search folding:
// "C:\AÇÃO.exe" and "c:\ação.exe" share a key, "acao.exe" does not.
//
// Example: shortcuts "Notepad (x64)" and "Notepad" to the same notepad.exe become one
// entry named "Notepad" (quality 100 beats 78) with the alias "Notepad (x64)"; the
// built-in tool "Notepad" with the same path then merges into it by path.
#include "index/merge.h"

#include <algorithm>
#include <utility>
#include <variant>

#include "base/utf8.h"
#include "index/key_positions.h"
#include "search/fold.h"
#include "search/unicode.h"

namespace tovima::index {
namespace {

// Room for a typical machine's catalogue up front; the output grows past it when needed.
constexpr std::size_t reserved_entries = 512;
// The key maps get room for every entry of the enabled lists up front (each entry records
// at most one key in each), so they never grow during the merge.
constexpr std::size_t min_reserved_keys = 1024;

bool is_enabled(const base::SourceToggles& toggles, model::SourceKind kind) {
  switch (kind) {
    case model::SourceKind::StartMenu: return toggles.start_menu;
    case model::SourceKind::Store: return toggles.store;
    case model::SourceKind::AppPaths: return toggles.app_paths;
    case model::SourceKind::System: return toggles.system;
    case model::SourceKind::SettingsPages: return toggles.settings_pages;
  }
  return false;
}

bool contains(const std::vector<std::string>& texts, std::string_view text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Folds x into the kept entry e: x's names become aliases, and e's name may change.
void merge_into(model::Entry& e, const model::Entry& x) {
  auto add_alias = [&e](const std::string& text) {
    if (text != e.name && !contains(e.aliases, text)) e.aliases.push_back(text);
  };
  add_alias(x.name);
  for (const std::string& alias : x.aliases) add_alias(alias);

  // The built-in tools carry curated names, so they name whatever they merge into and a
  // later source never renames them; elsewhere the better-looking name wins, the first on
  // a tie.
  bool take_name;
  if (x.source == model::SourceKind::System) {
    take_name = true;
  } else if (e.source == model::SourceKind::System) {
    take_name = false;
  } else {
    take_name = name_quality(x.name) > name_quality(e.name);
  }
  if (!take_name || x.name == e.name) return;

  std::string old_name = std::exchange(e.name, x.name);
  if (!contains(e.aliases, old_name)) e.aliases.push_back(std::move(old_name));
  remove_all(e.aliases, e.name);
}

}  // namespace

std::vector<model::Entry> merge_sources(const model::Sources& sources, const base::SourceToggles& toggles) {
  std::vector<model::Entry> out;
  out.reserve(reserved_entries);
  std::size_t input_count = 0;
  for (std::size_t list = 0; list < sources.size(); ++list) {
    if (is_enabled(toggles, static_cast<model::SourceKind>(list))) input_count += sources[list].size();
  }
  const std::size_t reserved_keys = std::max(min_reserved_keys, input_count);
  KeyPositions launch_keys(reserved_keys);
  KeyPositions file_paths(reserved_keys);
  KeyPositions name_keys(reserved_keys);
  // The keys of the entry at hand, rebuilt in place for every entry: the lower-cased path,
  // "|" and the lower-cased arguments of a File (its path key is the part before "|"), or
  // the lower-cased target of a Shell; and the folded name.
  std::string launch_key;
  std::string name_key;

  for (std::size_t list = 0; list < sources.size(); ++list) {
    if (!is_enabled(toggles, static_cast<model::SourceKind>(list))) continue;
    for (const model::Entry& x : sources[list]) {
      const model::FileLaunch* file = std::get_if<model::FileLaunch>(&x.launch);
      launch_key.clear();
      std::size_t path_length = 0;
      if (file != nullptr) {
        search::append_lowercase(launch_key, file->path);
        path_length = launch_key.size();
        launch_key += '|';
        search::append_lowercase(launch_key, file->args);
      } else {
        search::append_lowercase(launch_key, std::get<model::ShellLaunch>(x.launch).target);
      }
      const std::string_view path_key = std::string_view(launch_key).substr(0, path_length);

      if (const auto found = launch_keys.find(launch_key)) {
        merge_into(out[*found], x);
        continue;
      }
      name_key.clear();
      search::append_normalized(name_key, x.name);
      if (x.source == model::SourceKind::System) {
        if (file != nullptr) {
          if (const auto found = file_paths.find(path_key)) {
            merge_into(out[*found], x);
            continue;
          }
        }
        if (const auto found = name_keys.find(name_key)) {
          merge_into(out[*found], x);
          continue;
        }
      }

      const std::size_t position = out.size();
      out.push_back(x);
      launch_keys.insert_if_absent(launch_key, position);
      if (file != nullptr) file_paths.insert_if_absent(path_key, position);
      name_keys.insert_if_absent(name_key, position);
    }
  }
  return out;
}

std::int32_t name_quality(std::string_view name) {
  std::int64_t score = 100;

  for (char c : name) {
    if (c >= '0' && c <= '9') score -= 3;  // version numbers and "x64" make names noisy
  }
  if (name.find_first_of("([") != std::string_view::npos) score -= 15;  // "(x64)", "[beta]"
  if (name.find(" - ") != std::string_view::npos) score -= 10;          // "Paint - Shortcut"

  std::size_t length = 0;
  std::size_t letters = 0;
  bool all_upper = true;
  for (std::size_t at = 0; at < name.size(); ++length) {
    const char32_t c = base::next_char(name, at);
    const bool ascii_letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool letter = ascii_letter || (c >= 0xAA && search::is_alphabetic(c));
    if (!letter) continue;
    ++letters;
    const bool upper = (c >= 'A' && c <= 'Z') || (c >= 0x80 && search::is_uppercase(c));
    if (!upper) all_upper = false;
  }
  if (letters >= 4 && all_upper) score -= 8;  // "NOTEPAD" reads worse than "Notepad"

  score -= static_cast<std::int64_t>(length / 10);  // shorter names read better
  return static_cast<std::int32_t>(score);
}

void remove_all(std::vector<std::string>& texts, std::string_view text) {
  texts.erase(std::remove(texts.begin(), texts.end(), text), texts.end());
}

}  // namespace tovima::index
