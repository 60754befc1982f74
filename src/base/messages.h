// Every user-facing text the native side produces, in Brazilian Portuguese and English,
// and the rule that picks the interface language.
//
// All functions here are stateless and safe to call from any thread. Nothing caches the
// resolved language: callers resolve it from the setting's value when they word a message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/language.h"

namespace tovima::base {

// One value per message; the numbering is the index into both text tables.
enum class MessageId : std::uint8_t {
  Open = 0,
  ReindexNow,
  SettingsMenu,
  Quit,
  SettingsTitle,
  WindowsTool,
  SystemSettings,
  ItemGone,
  NotAFile,
  LaunchInterrupted,
  OperationInterrupted,
  IndexNoReply,
  IndexInterrupted,
  NeedOneSource,
  AltEqualsMain,
  InvalidShortcut,       // "{}": the shortcut text, trimmed
  RegisterFailed,        // "{}": the shortcut text, trimmed
  ExecNoResources,
  ExecFileNotFound,
  ExecPathNotFound,
  ExecAccessDenied,
  ExecNoMemory,
  ExecSharing,
  ExecNoAssociation,
  ExecDllNotFound,
  ExecRefused,           // "{}": the ShellExecuteW result in signed decimal
  ExplorerBadPath,
  ExplorerRefused,       // "{}": the failing HRESULT in signed decimal
};

inline constexpr std::size_t message_count = 28;

// The text of a message in PtBr or En. Callers pass a language that ui_language resolved;
// anything other than PtBr gets the English text. The reference stays valid for the
// whole run of the program.
const std::string& message_text(MessageId id, Language language);

// PtBr and En are returned as they are; Auto follows the Windows user locale.
Language ui_language(Language setting);

// The language a Windows locale name such as "pt-BR" stands for: Portuguese locales of
// any region give PtBr; everything else, and no locale at all, gives En.
Language language_for_locale(const std::optional<std::string>& locale_name);

// The user's Windows locale name ("LocaleName" under HKCU\Control Panel\International),
// or nothing when it cannot be read. Read afresh at every call.
std::optional<std::string> user_locale_name();

// A copy of the template with its first "{}" replaced by the value, taken literally.
std::string fill_placeholder(std::string_view tmpl, std::string_view value);

}  // namespace tovima::base
