/*
 * Hands UTF-8 requests to the Windows shell: each function keeps the converted texts in locals
 * across the shell call and returns the shell's own outcome code.
 */
#include "sys/shell_execute.h"

#include <shellapi.h>
#include <shlobj.h>

#include "sys/unique_handle.h"
#include "sys/utf16.h"

namespace tovima::sys {
namespace {

using UniquePidl = UniqueHandle<NullHandleTraits<PIDLIST_ABSOLUTE, ::ILFree>>;

}  // namespace

std::int64_t shell_execute(std::string_view verb, std::string_view file,
                           const std::optional<std::string>& params, const std::optional<std::string>& dir) {
  const std::wstring wide_verb = to_utf16(verb);
  const std::wstring wide_file = to_utf16(file);
  const std::wstring wide_params = params ? to_utf16(*params) : std::wstring();
  const std::wstring wide_dir = dir ? to_utf16(*dir) : std::wstring();
  // The optional decides what is passed, not the converted string: absent parameters go as null,
  // present but empty ones as a pointer to an empty string.
  const HINSTANCE result = ::ShellExecuteW(nullptr, wide_verb.c_str(), wide_file.c_str(),
                                           params ? wide_params.c_str() : nullptr,
                                           dir ? wide_dir.c_str() : nullptr, SW_SHOWNORMAL);
  return static_cast<std::int64_t>(reinterpret_cast<INT_PTR>(result));
}

RevealResult open_folder_and_select(std::string_view path) {
  const std::wstring wide_path = to_utf16(path);
  UniquePidl item(::ILCreateFromPathW(wide_path.c_str()));
  // S_OK only fills the field here: nothing was opened, so item_created must be read first.
  if (!item) return {false, S_OK};
  return {true, ::SHOpenFolderAndSelectItems(item.get(), 0, nullptr, 0)};
}

}  // namespace tovima::sys
