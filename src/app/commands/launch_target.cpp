#include "app/commands/launch_target.h"

#include <type_traits>
#include <variant>

#include "app/app_state.h"

namespace tovima::app {
namespace {

// "C:\..." and the like: at least four bytes with a colon second. Shorter texts such as
// "C:\" alone name no item Explorer could select.
bool is_drive_path(std::string_view target) { return target.size() >= 4 && target[1] == ':'; }

}  // namespace

LaunchTarget launch_target_of(const model::Entry& entry) {
  return std::visit(
      [&](const auto& launch) -> LaunchTarget {
        using Launch = std::decay_t<decltype(launch)>;
        if constexpr (std::is_same_v<Launch, model::FileLaunch>) {
          return {entry.name, launch.path, launch.args, launch.work_dir, launch.path};
        } else {
          std::optional<std::string> reveal;
          if (is_drive_path(launch.target)) reveal = launch.target;
          return {entry.name, launch.target, {}, {}, std::move(reveal)};
        }
      },
      entry.launch);
}

std::optional<LaunchTarget> find_entry_in(const std::vector<model::Entry>& entries, std::string_view id) {
  for (const model::Entry& entry : entries) {
    if (entry.id == id) return launch_target_of(entry);
  }
  return std::nullopt;
}

std::optional<LaunchTarget> find_entry(const AppState& state, std::string_view id) {
  return find_entry_in(state.catalog.read()->entries, id);
}

}  // namespace tovima::app
