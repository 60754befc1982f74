/*
 * Turns Applications folder items into Store catalogue entries by text work alone. Each accepted
 * parsing name is cut to the part after its last backslash, then to the package before "!". The
 * longer piece feeds the identifier, the package feeds the subtitle and aliases.
 */
#include "index/store_apps.h"

#include <string_view>
#include <utility>

#include "index/scan_rules.h"

namespace tovima::index {
namespace {

constexpr std::string_view apps_folder_prefix = "shell:AppsFolder\\";

// Pieces of a package name shorter than this ("Ms", "x") would only add noise to the search.
constexpr std::size_t min_alias_bytes = 3;

std::string_view before_first(std::string_view text, char separator) {
  // Without the separator, find gives npos and substr returns the whole text.
  return text.substr(0, text.find(separator));
}

// "Publisher.App_hash" gives "Publisher", "App" and "hash"; repeated pieces are kept.
std::vector<std::string> package_aliases(std::string_view package) {
  std::vector<std::string> aliases;
  std::size_t start = 0;
  while (start <= package.size()) {
    std::size_t end = package.find_first_of("_.", start);
    if (end == std::string_view::npos) end = package.size();
    std::string_view piece = package.substr(start, end - start);
    if (piece.size() >= min_alias_bytes) aliases.emplace_back(piece);
    // After the last piece this is size + 1, which ends the loop; a trailing separator leaves it
    // at size, a valid substr position.
    start = end + 1;
  }
  return aliases;
}

}  // namespace

AppsFolderItem make_apps_folder_item(std::string display_name, std::string parsing_name) {
  bool packaged = parsing_name.find('!') != std::string::npos;
  return AppsFolderItem{std::move(display_name), std::move(parsing_name), packaged};
}

std::vector<model::Entry> scan_store_apps(const std::vector<AppsFolderItem>& items) {
  std::vector<model::Entry> entries;
  for (const AppsFolderItem& item : items) {
    // Desktop programs show up in the folder too; they come from the Start Menu instead.
    if (!item.packaged || item.display_name.empty() || is_junk_name(item.display_name)) continue;

    std::string_view parsing = item.parsing_name;
    std::size_t last_slash = parsing.rfind('\\');
    std::string_view short_id =
        last_slash == std::string_view::npos ? parsing : parsing.substr(last_slash + 1);
    std::string_view package = before_first(short_id, '!');

    model::Entry entry;
    // Hashing the short form gives an app the same identifier with or without the folder prefix.
    entry.id = item_id(short_id);
    entry.name = item.display_name;
    entry.subtitle = std::string(before_first(package, '.'));
    entry.kind = model::ItemKind::Store;
    // A bare "Publisher.App_hash!App" gains the prefix; any other leading path is replaced by it.
    entry.launch = model::ShellLaunch{parsing.starts_with(apps_folder_prefix)
                                   ? std::string(parsing)
                                   : std::string(apps_folder_prefix) + std::string(short_id)};
    entry.aliases = package_aliases(package);
    entry.source = model::SourceKind::Store;
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace tovima::index
