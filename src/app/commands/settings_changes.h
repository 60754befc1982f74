// What a new settings record asks of the running program, compared with the record in
// force: which shortcuts, switches and views must follow it, and whether it may be
// applied at all. Pure functions of the two records; the language resolver is passed in
// so that "auto" is judged by the system's locale (or a test's).
#pragma once

#include <functional>
#include <optional>

#include "base/messages.h"
#include "base/settings.h"

namespace tovima::app {

using LanguageResolver = std::function<base::Language(base::Language)>;

struct SettingsChanges {
  bool shortcuts = false;  // the text of `hotkey` or of `hotkey_alt` differs
  bool autostart = false;
  bool sources = false;    // any of the five switches
  bool chrome = false;     // the stored values, not what they resolve to
  bool tray_menu = false;  // the resolved language or the `hotkey` text differs
};

// Texts are compared byte for byte: "alt+space" differs from "Alt+Space", and so does
// " Alt+Space". An absent `hotkey_alt` differs from any present one, the empty text too.
SettingsChanges compare_settings(const base::Settings& old, const base::Settings& next,
                                 const LanguageResolver& resolve_language);

// Why the record cannot be applied, or nothing: NeedOneSource when every source is off;
// AltEqualsMain when the alternate shortcut, trimmed and not blank, equals the trimmed
// main one with ASCII letters compared without regard to case.
std::optional<base::MessageId> settings_refusal(const base::Settings& next);

}  // namespace tovima::app
