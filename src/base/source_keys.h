// The JSON names of the five sources, in model::SourceKind order: the keys of the settings'
// source switches and of the per-source counts that the pages receive. The pages name them
// in ui/src/types.ts (sourceKeys), and a native test holds the two lists together.
#pragma once

#include <array>
#include <string_view>

namespace tovima::base {

inline constexpr std::array<std::string_view, 5> source_keys = {"start_menu", "store", "app_paths", "system",
                                                                 "settings_pages"};

}  // namespace tovima::base
