// What starting or revealing a catalogue item needs, copied out of the catalogue so that
// an indexer swapping in a new catalogue cannot change a start that is under way.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/entry.h"

namespace tovima::app {

struct AppState;

struct LaunchTarget {
  std::string name;
  std::string file;    // the program or document, or the shell target
  std::string params;  // empty for shell targets
  std::string dir;     // empty for shell targets
  // The file to show in Explorer: a file item's path, or a shell target that is a drive
  // path ("C:\..."); nothing for Store apps, Settings pages and other URIs.
  std::optional<std::string> reveal_path;

  friend bool operator==(const LaunchTarget&, const LaunchTarget&) = default;
};

LaunchTarget launch_target_of(const model::Entry& entry);

// The first entry whose identifier equals `id` byte for byte, or nothing.
std::optional<LaunchTarget> find_entry_in(const std::vector<model::Entry>& entries, std::string_view id);

// find_entry_in over the current catalogue, holding its read lock only for the look-up.
std::optional<LaunchTarget> find_entry(const AppState& state, std::string_view id);

}  // namespace tovima::app
