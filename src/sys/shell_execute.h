// Starting something through the Windows shell and showing a file selected in Explorer.
// Texts come in as UTF-8 and are converted here. Windows build only; the calling thread
// must be in a COM apartment (the shell may hand the start to COM-based handlers).
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tovima::sys {

// ShellExecuteW with no owner window and SW_SHOWNORMAL. Absent parameters and folder are
// passed as null pointers. The result is the call's HINSTANCE as a signed number: above 32
// on success, else one of the SE_ERR_* / ERROR_* codes.
std::int64_t shell_execute(std::string_view verb, std::string_view file,
                           const std::optional<std::string>& params, const std::optional<std::string>& dir);

// What asking Explorer to select an item gave.
struct RevealResult {
  bool item_created = false;  // the path became a shell item (ILCreateFromPathW)
  HRESULT result = S_OK;      // SHOpenFolderAndSelectItems' result when it was called
};

// Opens the folder that holds `path` with the item itself selected.
RevealResult open_folder_and_select(std::string_view path);

}  // namespace tovima::sys
