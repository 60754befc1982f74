// The Windows side of the Start Menu scanner: lists folders, loads shortcuts through the
// shell link object and reads Internet shortcut files. What to keep and how an entry looks
// is decided in shortcut_entry.cpp.
#include <windows.h>

#include <string_view>

#include "base/env_var.h"
#include "base/file_io.h"
#include "index/path_exists.h"
#include "index/scan_rules.h"
#include "index/shortcut_entry.h"
#include "index/start_menu.h"
#include "sys/dir_listing.h"
#include "sys/shell_link.h"
#include "sys/utf16.h"

namespace tovima::index {
namespace {

// Folders more than this many levels below a root are not read: real Start Menus are
// two or three levels deep, and the limit bounds a walk through a runaway tree.
constexpr int max_walk_depth = 8;

constexpr std::size_t reserved_entries = 512;

constexpr std::wstring_view programs_folder = L"Microsoft\\Windows\\Start Menu\\Programs";

std::optional<std::string> process_env(std::string_view name) { return base::env_var(name); }

// The shortcut's display name, or empty when its stem is not valid Unicode (a name we
// could neither show faithfully nor match).
std::string shortcut_name(const std::filesystem::path& file) {
  if (!sys::is_valid_utf16(file.stem().wstring())) return {};
  return file_display_name(sys::to_utf8(file.filename().wstring()));
}

void add_internet_shortcut(const std::filesystem::path& file, std::vector<model::Entry>& list) {
  if (!sys::is_valid_utf16(file.filename().wstring())) return;
  // The reader ignores the text form and opens the real path, which survives names that
  // have no exact UTF-8 form.
  std::optional<model::Entry> entry = internet_shortcut_entry(
      sys::to_utf8(file.wstring()), [&file](std::string_view) { return read_internet_shortcut(file); });
  if (entry) list.push_back(std::move(*entry));
}

}  // namespace

std::vector<std::filesystem::path> start_menu_roots() {
  std::vector<std::filesystem::path> roots;
  for (std::string_view variable : {"ProgramData", "AppData"}) {
    const std::optional<std::string> base = base::env_var(variable);
    if (!base) continue;
    std::filesystem::path root = std::filesystem::path(sys::to_utf16(*base)) / programs_folder;
    std::error_code error;
    // is_directory follows links: a Start Menu redirected elsewhere still counts.
    if (std::filesystem::is_directory(root, error)) roots.push_back(std::move(root));
  }
  return roots;
}

std::vector<model::Entry> scan_start_menu() {
  std::vector<model::Entry> list;
  list.reserve(reserved_entries);
  for (const std::filesystem::path& root : start_menu_roots()) walk_start_menu(root, 0, list);
  return list;
}

void walk_start_menu(const std::filesystem::path& folder, int depth, std::vector<model::Entry>& list) {
  if (depth > max_walk_depth) return;
  const std::optional<std::vector<sys::DirEntry>> listing = sys::list_directory(folder);
  if (!listing) return;
  for (const sys::DirEntry& item : *listing) {
    const std::filesystem::path path = folder / item.name;
    if (item.is_directory && !item.is_link) {
      walk_start_menu(path, depth + 1, list);
      continue;
    }
    // A name with unpaired surrogates has either an unusable extension or an unusable
    // display name; either way it is skipped.
    if (!sys::is_valid_utf16(item.name)) continue;
    const std::optional<std::string> extension = listing_extension(sys::to_utf8(item.name));
    if (!extension) continue;
    if (*extension == "lnk") {
      if (std::optional<model::Entry> entry = resolve_shortcut(path)) list.push_back(std::move(*entry));
    } else if (*extension == "url") {
      add_internet_shortcut(path, list);
    }
  }
}

std::optional<model::Entry> resolve_shortcut(const std::filesystem::path& path) {
  const std::string name = shortcut_name(path);
  if (name.empty() || is_junk_name(name)) return std::nullopt;

  ShortcutFields fields;
  {
    sys::ComPtr<IShellLinkW> link = sys::load_shell_link(path);
    if (!link) return std::nullopt;
    std::optional<std::string> target = sys::read_link_path(*link.get());
    if (!target) return std::nullopt;
    fields.target = std::move(*target);
    fields.arguments = sys::read_link_arguments(*link.get()).value_or(std::string());
    fields.work_dir = sys::read_link_working_dir(*link.get()).value_or(std::string());
    fields.description = sys::read_link_description(*link.get()).value_or(std::string());
  }  // the link object is released before the file system is asked about the target
  return shortcut_entry(name, fields, process_env, path_exists);
}

}  // namespace tovima::index
