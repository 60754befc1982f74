#include "app/commands/settings_changes.h"

#include "base/ascii.h"
#include "index/scan_rules.h"

namespace tovima::app {

SettingsChanges compare_settings(const base::Settings& old, const base::Settings& next,
                                 const LanguageResolver& resolve_language) {
  SettingsChanges changes;
  const bool hotkey_changed = old.hotkey != next.hotkey;
  changes.shortcuts = hotkey_changed || old.hotkey_alt != next.hotkey_alt;
  changes.autostart = old.autostart != next.autostart;
  changes.sources = old.sources != next.sources;
  changes.chrome = old.chrome != next.chrome;
  // The menu shows the main shortcut and the texts of the resolved language only; "auto"
  // and "pt-br" make the same menu on a Portuguese Windows.
  changes.tray_menu =
      hotkey_changed || resolve_language(old.language) != resolve_language(next.language);
  return changes;
}

std::optional<base::MessageId> settings_refusal(const base::Settings& next) {
  const base::SourceToggles& sources = next.sources;
  if (!sources.start_menu && !sources.store && !sources.app_paths && !sources.system &&
      !sources.settings_pages) {
    return base::MessageId::NeedOneSource;
  }
  if (next.hotkey_alt) {
    const std::string_view alternate = index::trim_white_space(*next.hotkey_alt);
    if (!alternate.empty() &&
        base::equals_ignoring_ascii_case(alternate, index::trim_white_space(next.hotkey))) {
      return base::MessageId::AltEqualsMain;
    }
  }
  return std::nullopt;
}

}  // namespace tovima::app
