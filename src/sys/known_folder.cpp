/*
 * Turns folder paths that Windows reports into filesystem paths; where the lookup fails, a known
 * folder yields nothing and the temporary folder a fixed path.
 */
#include "sys/known_folder.h"

#include "sys/unique_handle.h"

namespace tovima::sys {

std::optional<std::filesystem::path> known_folder(REFKNOWNFOLDERID id) {
  UniqueCoTaskMem<wchar_t> buffer;
  const HRESULT hr = ::SHGetKnownFolderPath(id, 0, nullptr, buffer.put());
  if (FAILED(hr) || !buffer) return std::nullopt;
  // The path copies the text before buffer frees it on return.
  return std::filesystem::path(buffer.get());
}

std::filesystem::path temp_folder() {
  using GetTempPath2Fn = DWORD(WINAPI*)(DWORD, LPWSTR);
  // GetTempPath2W exists from Windows 11 and recent Windows 10 updates on; older systems
  // (and Wine 8) only have GetTempPathW.
  static const auto get_temp_path2 = reinterpret_cast<GetTempPath2Fn>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "GetTempPath2W")));
  wchar_t buffer[MAX_PATH + 1] = {};
  const DWORD length = get_temp_path2 ? get_temp_path2(MAX_PATH + 1, buffer)
                                      : ::GetTempPathW(MAX_PATH + 1, buffer);
  // On success the length leaves out the terminator, so 260 still fits the 261-character buffer; a
  // larger value is the size needed, with no path stored.
  if (length == 0 || length > MAX_PATH) return std::filesystem::path(L"C:\\Windows\\Temp");
  return std::filesystem::path(std::wstring(buffer, length));
}

}  // namespace tovima::sys
