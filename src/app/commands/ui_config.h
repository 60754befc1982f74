// "ui_config": the interface language, window style, accent colour, result limit and
// panel shape the pages dress themselves with, worked out from the settings and a few
// values of the system.
#pragma once

#include <cstdint>
#include <optional>

#include "app/commands/command_replies.h"
#include "base/settings.h"

namespace tovima::app {

// The system values the reply depends on, read by the caller.
struct UiSystemValues {
  std::optional<std::uint32_t> enable_transparency;  // "EnableTransparency", when readable
  std::optional<std::uint32_t> accent_color;          // DWM "AccentColor", when readable
  std::uint32_t windows_build = 0;                    // 0 when unreadable
};

// `language` is the interface language ui_language resolved from the setting.
UiConfig ui_config_for(const base::Settings& settings, base::Language language, const UiSystemValues& system);

// "AccentColor" of HKCU "Software\Microsoft\Windows\DWM" (0xAABBGGRR); nothing when missing
// or unreadable, and always nothing in the native build.
std::optional<std::uint32_t> read_accent_color();

// The three system values, read afresh.
UiSystemValues read_ui_system_values();

}  // namespace tovima::app
