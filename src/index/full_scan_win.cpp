#include "index/full_scan.h"

#include "base/messages.h"
#include "index/app_paths.h"
#include "index/builtin_tables.h"
#include "index/start_menu.h"
#include "index/store_apps.h"
#include "sys/com.h"

namespace tovima::index {

model::Sources scan_all_sources(base::Language language) {
  // Shortcuts and the Applications folder are COM objects; the apartment spans the whole
  // scan and is left, when we entered it, before returning.
  const sys::ComApartment apartment;
  model::Sources sources;
  model::list_of(sources, model::SourceKind::StartMenu) = scan_start_menu();
  model::list_of(sources, model::SourceKind::Store) = scan_store_apps(enumerate_apps_folder());
  model::list_of(sources, model::SourceKind::AppPaths) = scan_app_paths();
  model::list_of(sources, model::SourceKind::System) =
      builtin_entries(windows_tools_table(), "system",
                      base::message_text(base::MessageId::WindowsTool, base::ui_language(language)),
                      model::SourceKind::System, language);
  model::list_of(sources, model::SourceKind::SettingsPages) = builtin_entries(
      settings_pages_table(), "setting",
      base::message_text(base::MessageId::SystemSettings, base::ui_language(language)),
      model::SourceKind::SettingsPages, language);
  return sources;
}

}  // namespace tovima::index
