/*
 * Builds the tray menu from the current settings and turns clicks on the icon and menu choices
 * into launcher actions. build_tray_menu fills a menu that refresh_tray_menu then puts on an
 * existing icon. The choices come back to on_tray_menu as identifiers, so the strings it compares
 * must stay equal to those given to the items.
 */
#include "app/launcher/tray.h"

#include <optional>

#include "app/launcher/launcher_window.h"
#include "app/launcher/quit.h"
#include "app/launcher/settings_window.h"
#include "base/messages.h"
#include "index/scan_rules.h"

namespace tovima::app {
namespace {

// An item with its accelerator, or without it when the menu cannot show that one.
std::optional<desktop::MenuItem> menu_item(const char* id, base::MessageId text,
                                           base::Language language,
                                           std::optional<std::string> accelerator) {
  const std::string& label = base::message_text(text, language);
  if (auto item = desktop::make_text_item(id, label, true, accelerator)) return item;
  return desktop::make_text_item(id, label, true, std::nullopt);
}

}  // namespace

desktop::Status build_tray_menu(const AppState& state, desktop::Menu& menu) {
  // One copy serves both the language and the shortcut text, so the two come from the same state
  // of the settings.
  const base::Settings settings = state.settings.copy();
  const base::Language language = base::ui_language(settings.language);
  using base::MessageId;
  // The shortcut is the user's own text, so it may be one the menu cannot show; the item then
  // appears with its label alone.
  auto open = menu_item("open", MessageId::Open, language,
                        std::string(index::trim_white_space(settings.hotkey)));
  auto reindex = menu_item("reindex", MessageId::ReindexNow, language, std::nullopt);
  auto settings_item = menu_item("settings", MessageId::SettingsMenu, language, "Ctrl+Comma");
  // This local hides the function quit(app) for the rest of the body.
  auto quit = menu_item("quit", MessageId::Quit, language, std::nullopt);
  if (!open || !reindex || !settings_item || !quit) {
    return desktop::Status::failure("a tray menu item could not be created");
  }
  // Assigned once all four items exist, so a failure leaves the caller's menu as it was.
  menu = {*open, desktop::MenuItem::separator(), *reindex, *settings_item,
          desktop::MenuItem::separator(), *quit};
  return {};
}

void refresh_tray_menu(desktop::App& app, const AppState& state) {
  if (!app.tray_icon_exists(tray_icon_id)) return;
  desktop::Menu menu;
  if (!build_tray_menu(state, menu).ok()) return;
  app.set_tray_menu(tray_icon_id, menu);
}

void on_tray_icon_event(desktop::App& app, AppState& state, const desktop::TrayIconEvent& event) {
  // A click is reported with a button state; reacting to Up alone keeps the press and the release
  // from each showing the launcher.
  if (event.kind == desktop::TrayIconEvent::Kind::Click &&
      event.button == desktop::MouseButton::Left && event.state == desktop::ButtonState::Up) {
    show_main_guarded(app, state);
  }
}

void on_tray_menu(desktop::App& app, AppState& state, const std::string& item_id) {
  if (item_id == "open") {
    show_main_guarded(app, state);
  } else if (item_id == "settings") {
    open_settings(app, state);
  } else if (item_id == "reindex") {
    request_index(state, index::IndexRequest::clear_icons_and_scan());
  } else if (item_id == "quit") {
    quit(app);
  }
}

}  // namespace tovima::app
