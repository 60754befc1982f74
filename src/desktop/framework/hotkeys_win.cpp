/*
 * Keeps the map from hotkey ids to shortcuts and handlers in step with what Windows has registered
 * for the target window. An entry is added only after Windows accepts the hotkey, and removed even
 * when Windows refuses to release it. Whoever receives WM_HOTKEY looks up its id here and calls
 * the handler.
 */
#include "desktop/framework/hotkeys_win.h"

#include "desktop/framework/hotkey_refusals.h"
#include "sys/win32_error.h"

namespace tovima::desktop {
namespace {

// Each modifier adds its own bit: kCtrl | kAlt becomes MOD_NOREPEAT | MOD_CONTROL | MOD_ALT.
UINT windows_modifiers(std::uint8_t modifiers) {
  UINT flags = MOD_NOREPEAT;  // holding the keys does not repeat the press
  if (modifiers & kCtrl) flags |= MOD_CONTROL;
  if (modifiers & kAlt) flags |= MOD_ALT;
  if (modifiers & kShift) flags |= MOD_SHIFT;
  if (modifiers & kSuper) flags |= MOD_WIN;
  return flags;
}

}  // namespace

Status HotkeyRegistrar::register_shortcut(const Shortcut& shortcut, ShortcutHandler handler) {
  const std::uint32_t key_code = virtual_key_code(shortcut.key);
  if (key_code == 0) {
    return Status::failure(unknown_key_refusal(shortcut.key));
  }
  // Ids of application hotkeys run from 0x0000 to 0xBFFF.
  const int id = next_id_;
  if (!::RegisterHotKey(target_, id, windows_modifiers(shortcut.modifiers), key_code)) {
    const sys::Win32Error error = sys::Win32Error::last();
    if (error.code() == ERROR_HOTKEY_ALREADY_REGISTERED) {
      return Status::failure(shortcut_taken_refusal(shortcut));
    }
    return Status::failure(error.message());
  }
  // Reached only on success, so a refused shortcut uses up no id.
  next_id_ = next_id_ >= 0xBFFF ? 1 : next_id_ + 1;
  registered_[id] = {shortcut, std::move(handler)};
  return {};
}

Status HotkeyRegistrar::unregister_shortcut(const Shortcut& shortcut) {
  for (auto it = registered_.begin(); it != registered_.end(); ++it) {
    if (it->second.shortcut != shortcut) continue;
    const BOOL unregistered = ::UnregisterHotKey(target_, it->first);
    // Read before the erase, since destroying the handler may change the thread's last error.
    const sys::Win32Error error = sys::Win32Error::last();
    registered_.erase(it);
    if (!unregistered) return Status::failure(error.message());
    return {};
  }
  return Status::failure(sys::Win32Error::from_code(ERROR_HOTKEY_NOT_REGISTERED).message());
}

Status HotkeyRegistrar::unregister_all() {
  Status first;
  for (const auto& [id, registration] : registered_) {
    // The call stands before first.ok() so that the remaining hotkeys are still released after one
    // has failed; only the first error is kept.
    if (!::UnregisterHotKey(target_, id) && first.ok()) {
      first = Status::failure(sys::Win32Error::last().message());
    }
  }
  registered_.clear();
  return first;
}

std::optional<std::pair<Shortcut, ShortcutHandler>> HotkeyRegistrar::find(int id) const {
  const auto it = registered_.find(id);
  // A press already queued can arrive after its shortcut was unregistered; its id is then no
  // longer found.
  if (it == registered_.end()) return std::nullopt;
  return std::make_pair(it->second.shortcut, it->second.handler);
}

std::optional<int> HotkeyRegistrar::id_of(const Shortcut& shortcut) const {
  for (const auto& [id, registration] : registered_) {
    if (registration.shortcut == shortcut) return id;
  }
  return std::nullopt;
}

}  // namespace tovima::desktop
