// Merge design: three hash maps from key texts to output positions live for one merge.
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
#include "search/fold.h"
#include "search/unicode.h"

namespace tovima::index {
namespace {

// Room for a typical machine's catalogue up front; both grow past it when needed.
constexpr std::size_t reserved_entries = 512;
constexpr std::size_t reserved_keys = 1024;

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

std::string name_key(std::string_view name) {
  return search::chars_to_string(search::normalize_text(name));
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
  KeyPositions launch_keys;
  KeyPositions file_paths;
  KeyPositions name_keys;
  launch_keys.reserve(reserved_keys);
  file_paths.reserve(reserved_keys);
  name_keys.reserve(reserved_keys);

  for (std::size_t list = 0; list < sources.size(); ++list) {
    if (!is_enabled(toggles, static_cast<model::SourceKind>(list))) continue;
    for (const model::Entry& x : sources[list]) {
      const model::FileLaunch* file = std::get_if<model::FileLaunch>(&x.launch);
      std::string path_key;
      std::string launch_key;
      if (file != nullptr) {
        path_key = search::lowercase_text(file->path);
        launch_key = path_key + "|" + search::lowercase_text(file->args);
      } else {
        launch_key = search::lowercase_text(std::get<model::ShellLaunch>(x.launch).target);
      }

      if (const auto found = launch_keys.find(launch_key); found != launch_keys.end()) {
        merge_into(out[found->second], x);
        continue;
      }
      std::string x_name_key = name_key(x.name);
      if (x.source == model::SourceKind::System) {
        if (file != nullptr) {
          if (const auto found = file_paths.find(path_key); found != file_paths.end()) {
            merge_into(out[found->second], x);
            continue;
          }
        }
        if (const auto found = name_keys.find(x_name_key); found != name_keys.end()) {
          merge_into(out[found->second], x);
          continue;
        }
      }

      const std::size_t position = out.size();
      out.push_back(x);
      launch_keys.emplace(std::move(launch_key), position);
      if (file != nullptr) insert_if_absent(file_paths, std::move(path_key), position);
      insert_if_absent(name_keys, std::move(x_name_key), position);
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

  const std::u32string chars = base::utf8_to_chars(name);
  std::size_t letters = 0;
  bool all_upper = true;
  for (char32_t c : chars) {
    const bool ascii_letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool letter = ascii_letter || (c >= 0xAA && search::is_alphabetic(c));
    if (!letter) continue;
    ++letters;
    const bool upper = (c >= 'A' && c <= 'Z') || (c >= 0x80 && search::is_uppercase(c));
    if (!upper) all_upper = false;
  }
  if (letters >= 4 && all_upper) score -= 8;  // "NOTEPAD" reads worse than "Notepad"

  score -= static_cast<std::int64_t>(chars.size() / 10);  // shorter names read better
  return static_cast<std::int32_t>(score);
}

bool insert_if_absent(KeyPositions& map, std::string key, std::size_t position) {
  return map.try_emplace(std::move(key), position).second;
}

void remove_all(std::vector<std::string>& texts, std::string_view text) {
  texts.erase(std::remove(texts.begin(), texts.end(), text), texts.end());
}

}  // namespace tovima::index
