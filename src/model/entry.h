// The catalogue record every scanner produces and everything downstream works on:
// the search, the usage statistics, the icon service and the item start.
//
// Plain values: an Entry owns its texts and copies are deep, so the merged catalogue,
// the five per-source lists and the indexer's saved copy never share anything.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tovima::model {

// Starts a file with optional arguments and working folder.
struct FileLaunch {
  std::string path;
  std::string args;
  std::string work_dir;

  friend bool operator==(const FileLaunch&, const FileLaunch&) = default;
};

// Anything the Windows shell can open: a URI, a "shell:AppsFolder\" path, a .url or .msc file.
struct ShellLaunch {
  std::string target;

  friend bool operator==(const ShellLaunch&, const ShellLaunch&) = default;
};

// How an item is started. The variant index is the tag stored in "index.bin" (File 0, Shell 1).
using Launch = std::variant<FileLaunch, ShellLaunch>;

// What the pages label an item as; the value is the index stored in "index.bin".
enum class ItemKind : std::uint8_t { App = 0, System = 1, Store = 2 };

// Which scanner produced an entry. This order is also the order of the lists in Sources,
// of the source switches in the settings, of the merge and of the per-source counts.
enum class SourceKind : std::uint8_t {
  StartMenu = 0,
  Store = 1,
  AppPaths = 2,
  System = 3,
  SettingsPages = 4,
};

inline constexpr std::size_t source_kind_count = 5;

// The labels the pages receive for the item kinds, in ItemKind order. The pages name them
// in ui/src/types.ts (itemKinds), and a native test holds the two lists together.
inline constexpr std::array<std::string_view, 3> item_kind_names = {"app", "system", "store"};

// The label of `kind`: "app", "system" or "store".
std::string_view item_kind_name(ItemKind kind);

// An item identifier is 16 lower-case hexadecimal digits, a hash of the item's key (the
// scanners make them with index::item_id). Identifiers name the icon cache's files, so
// text read from outside is taken for one only when it is exactly that.
inline constexpr std::size_t item_id_length = 16;
bool is_item_id(std::string_view text);

struct Entry {
  std::string id;
  std::string name;
  std::string subtitle;
  ItemKind kind = ItemKind::App;
  Launch launch;
  std::vector<std::string> aliases;
  SourceKind source = SourceKind::StartMenu;

  friend bool operator==(const Entry&, const Entry&) = default;
};

// Five lists, one per SourceKind in SourceKind order: what each scanner produced, not the
// merged catalogue. Disabled sources keep their lists and duplicates across lists remain.
using Sources = std::array<std::vector<Entry>, source_kind_count>;

inline std::vector<Entry>& list_of(Sources& sources, SourceKind kind) {
  return sources[static_cast<std::size_t>(kind)];
}
inline const std::vector<Entry>& list_of(const Sources& sources, SourceKind kind) {
  return sources[static_cast<std::size_t>(kind)];
}

}  // namespace tovima::model
