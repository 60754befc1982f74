/*
 * Builds both refusal texts by joining a fixed beginning with the shortcut's text or the key as
 * given.
 */
#include "desktop/framework/hotkey_refusals.h"

namespace tovima::desktop {

std::string shortcut_taken_refusal(const Shortcut& shortcut) {
  return "HotKey already registered: " + shortcut_text(shortcut);
}

std::string unknown_key_refusal(std::string_view key) {
  return "Unable to register hotkey: Unknown VKCode for " + std::string(key);
}

}  // namespace tovima::desktop
