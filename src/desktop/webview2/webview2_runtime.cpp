/*
 * Picks the client library's path from plain values and two callbacks, without touching the system
 * itself. A folder given through the variable decides the outcome alone, even when its library is
 * missing. Otherwise the registry candidates are tried in order, and the first with a recent
 * enough version and an existing library wins, even if a later one is newer.
 */
#include "desktop/webview2/webview2_runtime.h"

#include <charconv>

namespace tovima::desktop {
namespace {

constexpr std::array<std::uint32_t, 4> oldest_runtime = {86, 0, 616, 0};

bool is_absolute(std::string_view path) {
  const bool drive = path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
  const bool unc = path.substr(0, 2) == "\\\\";
  return drive || unc;
}

// An empty folder yields the bare name, with no leading separator.
std::string join(std::string folder, std::string_view name) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  folder += name;
  return folder;
}

// Trailing separators go first, so "C:\rt\131.0.2903.146\" still gives "131.0.2903.146". The
// result points into the argument, which must outlive it.
std::string_view last_component(std::string_view path) {
  while (!path.empty() && (path.back() == '\\' || path.back() == '/')) path.remove_suffix(1);
  const std::size_t separator = path.find_last_of("\\/");
  return separator == std::string_view::npos ? path : path.substr(separator + 1);
}

}  // namespace

std::optional<std::array<std::uint32_t, 4>> parse_runtime_version(std::string_view text) {
  std::array<std::uint32_t, 4> version{};
  for (std::size_t part = 0; part < version.size(); ++part) {
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    // For an unsigned number from_chars takes no sign or leading space and reports overflow, so
    // "-1" and "4294967296" both end the parse.
    const auto [stop, error] = std::from_chars(begin, end, version[part]);
    if (error != std::errc() || stop == begin) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(stop - begin));
    if (part + 1 < version.size()) {
      if (text.empty() || text.front() != '.') return std::nullopt;
      text.remove_prefix(1);
    }
  }
  // Leftover text, such as the ".5" of "1.2.3.4.5", rejects the whole version.
  if (!text.empty()) return std::nullopt;
  return version;
}

std::variant<RuntimeClient, RuntimeMissing> find_runtime_client(const RuntimeSearch& search) {
  if (search.folder_variable && !search.folder_variable->empty()) {
    const std::string& folder = *search.folder_variable;
    const std::string base = is_absolute(folder) ? folder : join(search.program_folder, folder);
    std::string dll = join(base, runtime_client_dll);
    if (!search.file_exists(dll)) {
      return RuntimeMissing{"no WebView2 runtime in " + std::string(runtime_folder_variable) +
                            " (" + dll + " is missing)"};
    }
    return RuntimeClient{std::move(dll), RuntimeKind::FixedVersion};
  }
  for (const std::string_view channel : runtime_channels) {
    for (const RegistryHive hive : {RegistryHive::Machine, RegistryHive::User}) {
      const std::optional<std::string> folder = search.read_channel(hive, channel);
      if (!folder || folder->empty()) continue;
      const auto version = parse_runtime_version(last_component(*folder));
      if (!version || *version < oldest_runtime) continue;
      std::string dll = join(*folder, runtime_client_dll);
      if (search.file_exists(dll)) return RuntimeClient{std::move(dll), RuntimeKind::Installed};
    }
  }
  return RuntimeMissing{"no installed runtime was found"};
}

}  // namespace tovima::desktop
