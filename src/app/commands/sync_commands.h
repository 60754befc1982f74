// The bodies of the synchronous commands. Main thread; each takes the locks it needs one
// at a time (the search: the catalogue read lock with the usage mutex inside it).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/app_state.h"
#include "app/commands/command_replies.h"
#include "app/commands/ui_config.h"
#include "desktop/framework/app.h"

namespace tovima::app {

// The most results one search answers; a limit of 0 gives one.
inline constexpr std::uint64_t max_search_limit = 32;
// How long "begin_drag" keeps a focus loss from hiding the launcher.
inline constexpr std::uint64_t drag_guard_ms = 30'000;

std::size_t effective_limit(std::uint64_t limit);

SearchResponse search_command(AppState& state, const std::string& query, std::optional<std::uint64_t> limit);
nlohmann::ordered_json index_stats_command(const AppState& state);
void begin_drag_command(AppState& state);
void end_drag_command(AppState& state);
UiConfig ui_config_command(const AppState& state, const std::function<UiSystemValues()>& read_system);
nlohmann::ordered_json get_settings_command(const AppState& state);
void clear_usage_command(desktop::App& app, AppState& state);
void clear_icon_cache_command(const AppState& state);

}  // namespace tovima::app
