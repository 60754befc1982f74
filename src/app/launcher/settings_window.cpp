/*
 * Opens the settings window, creating it on the first call and bringing it back on later ones.
 * open_settings hides the launcher, then looks the window up by settings_label and either shows it
 * or builds it from settings_window_declaration. The Alt+Space subclass belongs to the creation
 * path, so a reused window is not given a second one.
 */
#include "app/launcher/settings_window.h"

#include "app/launcher/launcher_window.h"
#include "base/messages.h"
#include "base/trace.h"

namespace tovima::app {

desktop::WindowDeclaration settings_window_declaration(base::Language language) {
  desktop::WindowDeclaration window;
  window.label = std::string(settings_label);
  window.page = "settings.html";
  window.title = base::message_text(base::MessageId::SettingsTitle, base::ui_language(language));
  window.width = 600;
  window.height = 480;
  window.centered = true;
  window.visible = false;  // the page shows and focuses it once it has loaded
  window.decorations = false;  // the page draws its own title bar
  window.transparent = true;
  window.resizable = false;
  window.minimizable = false;
  window.maximizable = false;
  window.shadow = false;
  return window;
}

void open_settings(desktop::App& app, AppState& state) {
  base::trace("open_settings: entrou");
  hide_main(app);
  const base::Language language = state.settings.read()->language;

  if (app.window_exists(settings_label)) {
    base::trace("open_settings: janela ja existia, so exibindo");
    app.show(settings_label);
    app.set_focus(settings_label);
    return;
  }

  base::trace("open_settings: antes do build da webview");
  // Success needs no show or set_focus here: the declaration leaves the window hidden until its
  // page reveals it.
  const desktop::Status created = app.create_window(settings_window_declaration(language));
  if (!created.ok()) {
    // The literal is split before "es" because a hex escape swallows every hex digit after it:
    // joined, \xB5 would become \xB5e, too large for a char.
    base::write_error_line("tovima: n\xC3\xA3o foi poss\xC3\xADvel abrir as configura\xC3\xA7\xC3\xB5" "es: " +
                           created.error());
    return;
  }
  base::trace("open_settings: webview criada");
  if (const std::optional<std::uintptr_t> handle = app.native_handle(settings_label)) {
    install_alt_space_capture(app, *handle);
  }
}

}  // namespace tovima::app
