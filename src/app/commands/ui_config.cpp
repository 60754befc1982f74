/*
 * Works out how the pages look from the settings, the resolved language and three system values.
 * ui_config_for takes those values as arguments and reads none itself; read_ui_system_values
 * gathers them.
 */
#include "app/commands/ui_config.h"

#include <algorithm>
#include <cstdio>

#include "app/launcher/chrome.h"
#include "app/program_version.h"
#include "base/windows_build.h"

namespace tovima::app {
namespace {

constexpr std::string_view default_accent = "#4c9dff";

// The DWORD holds 0xAABBGGRR: red is the lowest byte and the alpha byte is not used.
std::string accent_text(std::uint32_t value) {
  // Room for "#", six digits and the closing zero. The masks keep each part to two digits:
  // 0xFFFF9D4C gives "#4c9dff".
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<unsigned>(value & 0xFF),
                static_cast<unsigned>((value >> 8) & 0xFF), static_cast<unsigned>((value >> 16) & 0xFF));
  return text;
}

}  // namespace

UiConfig ui_config_for(const base::Settings& settings, base::Language language, const UiSystemValues& system) {
  UiConfig config;
  config.lang = language == base::Language::PtBr ? "pt-BR" : "en";
  config.chrome = chrome_name(effective_chrome_for(settings.chrome, system.enable_transparency));
  // The user's own accent comes first, then the system's, then the default.
  if (settings.accent) {
    config.accent = *settings.accent;
  } else if (system.accent_color) {
    config.accent = accent_text(*system.accent_color);
  } else {
    config.accent = default_accent;
  }
  // The same range as effective_limit, so the page is told a limit the search will honour.
  config.max_results = std::clamp<std::uint64_t>(settings.max_results, 1, 32);
  config.panel_radius = panel_radius(settings.chrome, system.windows_build);
  config.system_tint = system_tint(system.windows_build);
  config.version = TOVIMA_VERSION_TEXT;
  return config;
}

UiSystemValues read_ui_system_values() {
  return {read_enable_transparency(), read_accent_color(), base::windows_build()};
}

}  // namespace tovima::app
