#include "index/full_scan.h"

#include "base/messages.h"
#include "index/app_paths.h"
#include "index/builtin_tables.h"
#include "index/start_menu.h"
#include "index/store_apps.h"
#include "sys/com.h"

namespace tovima::index {

Sources scan_all_sources(base::Language language) {
  // Shortcuts and the Applications folder are COM objects; the apartment spans the whole
  // scan and is left, when we entered it, before returning.
  const sys::ComApartment apartment;
  Sources sources;
  list_of(sources, SourceKind::StartMenu) = scan_start_menu();
  list_of(sources, SourceKind::Store) = scan_store_apps(enumerate_apps_folder());
  list_of(sources, SourceKind::AppPaths) = scan_app_paths();
  list_of(sources, SourceKind::System) =
      builtin_entries(windows_tools_table(), "system",
                      base::message_text(base::MessageId::WindowsTool, base::ui_language(language)),
                      SourceKind::System, language);
  list_of(sources, SourceKind::SettingsPages) = builtin_entries(
      settings_pages_table(), "setting",
      base::message_text(base::MessageId::SystemSettings, base::ui_language(language)),
      SourceKind::SettingsPages, language);
  return sources;
}

}  // namespace tovima::index
