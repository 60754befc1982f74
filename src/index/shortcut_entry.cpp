/*
 * Builds Start Menu entries from two kinds of shortcut, with environment lookup, existence test
 * and file reading passed in as functions. A loaded link is trimmed, expanded, filtered and only
 * then probed on disk; an Internet shortcut is filtered by name before its contents are read and
 * searched for an address. `shortcut_entry` takes its name as given, so the junk-name test is up
 * to its caller.
 */
#include "index/shortcut_entry.h"

#include "base/ascii.h"
#include "base/file_io.h"
#include "base/utf8.h"
#include "base/windows_path.h"
#include "search/unicode.h"

namespace tovima::index {

std::optional<model::Entry> shortcut_entry(std::string_view name, const ShortcutFields& fields,
                                    const EnvLookup& env, const PathProbe& exists) {
  const std::string target = expand_env_vars(trim_white_space(fields.target), env);
  if (target.empty()) return std::nullopt;
  const std::string arguments = expand_env_vars(trim_white_space(fields.arguments), env);
  std::string work_dir = expand_env_vars(trim_white_space(fields.work_dir), env);
  const std::string description(trim_white_space(fields.description));
  // Judged on the expanded target, since a raw "%TEMP%\setup.exe" shows none of the excluded
  // folder names. Coming before the probe, it also spares excluded targets a file-system call.
  if (is_excluded_path(target)) return std::nullopt;
  if (!exists(target)) return std::nullopt;
  if (work_dir.empty()) work_dir = parent_folder(target);

  model::Entry entry;
  // Arguments are part of the identity, so one program started in two ways gets two identifiers.
  // The bar stays even without arguments; dropping it would change stored identifiers.
  entry.id = item_id(target + "|" + arguments);
  entry.name = std::string(name);
  entry.subtitle = target;
  entry.kind = model::ItemKind::App;
  // The stem lets "code" find "Visual Studio Code" even when the name says otherwise, so
  // it is kept even when it repeats the name.
  if (std::string stem = file_stem(target); !stem.empty()) entry.aliases.push_back(std::move(stem));
  if (!description.empty() && !base::equals_ignoring_ascii_case(description, name)) {
    entry.aliases.push_back(description);
  }
  entry.launch = model::FileLaunch{target, arguments, std::move(work_dir)};
  entry.source = model::SourceKind::StartMenu;
  return entry;
}

std::optional<std::string> internet_shortcut_address(std::string_view contents) {
  std::size_t pos = 0;
  // With `pos` equal to the size the line is empty and matches nothing; the step below then moves
  // `pos` past the size and ends the loop.
  while (pos <= contents.size()) {
    std::size_t end = contents.find('\n', pos);
    if (end == std::string_view::npos) end = contents.size();
    std::string_view line = contents.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.substr(0, 4) == "URL=") {
      std::string address(trim_white_space(line.substr(4)));
      if (address.empty()) return std::nullopt;
      return address;
    }
    pos = end + 1;
  }
  return std::nullopt;
}

std::optional<std::string> read_internet_shortcut(const std::filesystem::path& file) {
  return base::read_file(file, internet_shortcut_max_bytes);
}

std::optional<model::Entry> internet_shortcut_entry(std::string_view path, const FileReader& read) {
  const std::string name = file_display_name(path);
  if (name.empty() || is_junk_name(name)) return std::nullopt;
  const std::optional<std::string> contents = read(path);
  if (!contents || !base::is_valid_utf8(*contents)) return std::nullopt;
  std::optional<std::string> address = internet_shortcut_address(*contents);
  if (!address) return std::nullopt;

  model::Entry entry;
  // Hashed before the address is moved into the subtitle. The path plays no part, so two files
  // with the same address share an identifier.
  entry.id = item_id(*address);
  entry.name = name;
  entry.subtitle = std::move(*address);
  entry.kind = model::ItemKind::App;
  // The shell opens the ".url" file itself, which honours everything else it says.
  entry.launch = model::ShellLaunch{std::string(path)};
  entry.source = model::SourceKind::StartMenu;
  return entry;
}

std::optional<std::string> listing_extension(std::string_view file_name) {
  const std::optional<std::string_view> extension = base::path_extension(file_name);
  if (!extension) return std::nullopt;
  // Lets the walk compare with plain "lnk" and "url": "Tool.LNK" gives "lnk".
  return base::ascii_lower(*extension);
}

}  // namespace tovima::index
