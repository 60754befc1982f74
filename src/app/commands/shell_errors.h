// The rules around the shell calls that start and reveal items, kept apart from the calls
// themselves so they hold on every build: which verb and which values ShellExecuteW gets,
// and which message of the catalogue each failure code becomes.
//
// Messages are worded in the language that ui_language resolves from the setting value
// passed in, at the moment of the failure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/language.h"

namespace tovima::app {

// One ShellExecuteW call: the catalogue's path, arguments and folder stay separate values
// (no command line is ever put together from them), and empty ones are passed as none.
struct ShellCall {
  std::string verb;  // "runas" to ask for elevation, else "open"
  std::string file;
  std::optional<std::string> params;
  std::optional<std::string> dir;

  friend bool operator==(const ShellCall&, const ShellCall&) = default;
};

ShellCall shell_call_for(std::string file, std::string params, std::string dir, bool elevated);

// Nothing for a ShellExecuteW result above 32 (success), else the message for the code.
std::optional<std::string> shell_execute_error(std::int64_t result, base::Language language);

// Nothing for a succeeding HRESULT of SHOpenFolderAndSelectItems, else ExplorerRefused
// with the code in signed decimal.
std::optional<std::string> explorer_error(std::int32_t hresult, base::Language language);

// The path could not be turned into a shell item.
std::string explorer_bad_path_error(base::Language language);

}  // namespace tovima::app
