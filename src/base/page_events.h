// The events the native side sends to every page, as "tovima://" addresses. The pages listen
// by the names in ui/src/events.ts, and a native test holds the two lists together.
#pragma once

#include <array>
#include <string_view>

namespace tovima::base {

inline constexpr std::string_view shown_event = "tovima://shown";          // the launcher was shown
inline constexpr std::string_view icons_event = "tovima://icons";          // an item's icon is ready
inline constexpr std::string_view reindexed_event = "tovima://reindexed";  // an index run ended
inline constexpr std::string_view settings_event = "tovima://settings";    // new settings apply
inline constexpr std::string_view alt_space_event = "tovima://alt-space";  // captured in settings

inline constexpr std::array page_events = {shown_event, icons_event, reindexed_event, settings_event,
                                           alt_space_event};

}  // namespace tovima::base
