/*
 * Chooses the verb and the optional values of a shell start, and turns failure codes into text in
 * the user's language. Nothing here calls the shell or keeps state: a caller builds a ShellCall,
 * runs it and hands the result back, and an empty answer means success.
 */
#include "app/commands/shell_errors.h"

#include <utility>

#include "base/messages.h"

namespace tovima::app {
namespace {

using base::MessageId;

// ShellExecuteW's documented SE_ERR_* and ERROR_* results (0 to 32) that have a message
// of their own; every other failing value is "refused" with the number shown.
std::optional<MessageId> message_for_result(std::int64_t result) {
  switch (result) {
    case 0: return MessageId::ExecNoResources;
    case 2: return MessageId::ExecFileNotFound;
    case 3: return MessageId::ExecPathNotFound;
    case 5: return MessageId::ExecAccessDenied;
    case 8: return MessageId::ExecNoMemory;
    case 26: return MessageId::ExecSharing;
    // An incomplete association (27) and a missing one (31) share one message.
    case 27:
    case 31: return MessageId::ExecNoAssociation;
    case 32: return MessageId::ExecDllNotFound;
    default: return std::nullopt;
  }
}

std::string worded(MessageId id, base::Language language) {
  return base::message_text(id, base::ui_language(language));
}

}  // namespace

ShellCall shell_call_for(std::string file, std::string params, std::string dir, bool elevated) {
  ShellCall call{elevated ? "runas" : "open", std::move(file), std::nullopt, std::nullopt};
  if (!params.empty()) call.params = std::move(params);
  if (!dir.empty()) call.dir = std::move(dir);
  return call;
}

std::optional<std::string> shell_execute_error(std::int64_t result, base::Language language) {
  // 32 is still a failure: 33 returns nothing, 32 gives ExecDllNotFound, and 1, which the table
  // lacks, gives ExecRefused with "1" filled in.
  if (result > 32) return std::nullopt;
  if (const auto id = message_for_result(result)) return worded(*id, language);
  return base::fill_placeholder(worded(MessageId::ExecRefused, language), std::to_string(result));
}

std::optional<std::string> explorer_error(std::int32_t hresult, base::Language language) {
  // Every non-negative HRESULT counts as success, S_FALSE (1) included; 0x80070002 is shown as
  // -2147024894.
  if (hresult >= 0) return std::nullopt;
  return base::fill_placeholder(worded(MessageId::ExplorerRefused, language), std::to_string(hresult));
}

std::string explorer_bad_path_error(base::Language language) {
  return worded(MessageId::ExplorerBadPath, language);
}

}  // namespace tovima::app
