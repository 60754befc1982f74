// The global shortcut registrar: RegisterHotKey with MOD_NOREPEAT on the framework's loop
// window, one id per shortcut, presses delivered as WM_HOTKEY to the main thread. Main
// thread only. Windows sends no release, so handlers see presses only.
#pragma once

#include <windows.h>

#include <map>
#include <optional>
#include <utility>

#include "desktop/framework/app.h"

namespace tovima::desktop {

class HotkeyRegistrar {
 public:
  explicit HotkeyRegistrar(HWND target) : target_(target) {}
  HotkeyRegistrar(const HotkeyRegistrar&) = delete;
  HotkeyRegistrar& operator=(const HotkeyRegistrar&) = delete;
  ~HotkeyRegistrar() { (void)unregister_all(); }

  Status register_shortcut(const Shortcut& shortcut, ShortcutHandler handler);
  Status unregister_shortcut(const Shortcut& shortcut);
  Status unregister_all();

  // The shortcut and handler behind a WM_HOTKEY id, copied so that the handler may change
  // the registrations while it runs.
  std::optional<std::pair<Shortcut, ShortcutHandler>> find(int id) const;
  // The WM_HOTKEY id of a registered shortcut. For tests that press it.
  std::optional<int> id_of(const Shortcut& shortcut) const;

 private:
  struct Registration {
    Shortcut shortcut;
    ShortcutHandler handler;
  };
  HWND target_;
  std::map<int, Registration> registered_;
  int next_id_ = 1;
};

}  // namespace tovima::desktop
