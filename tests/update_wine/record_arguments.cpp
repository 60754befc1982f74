// A stand-in installer for the update tests under Wine: writes its arguments, one a line,
// to the file named by TOVIMA_TEST_INSTALLER_LOG, so the test sees that it ran and how.
// With TOVIMA_TEST_INSTALLER_LINGER_MS it first runs for that long, as a real installer
// does from the folder it was downloaded to; the report then also says it is ending.
#include <windows.h>

#include <shellapi.h>

#include <cstdlib>
#include <string>

int wmain() {
  wchar_t log_path[MAX_PATH];
  const DWORD length = ::GetEnvironmentVariableW(L"TOVIMA_TEST_INSTALLER_LOG", log_path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 2;
  wchar_t linger[16];
  const DWORD linger_length = ::GetEnvironmentVariableW(L"TOVIMA_TEST_INSTALLER_LINGER_MS", linger, 16);
  if (linger_length > 0 && linger_length < 16) ::Sleep(static_cast<DWORD>(_wtoi(linger)));
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (arguments == nullptr) return 3;
  std::wstring text;
  for (int i = 1; i < count; ++i) text += std::wstring(arguments[i]) + L"\n";
  ::LocalFree(arguments);
  const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), bytes, nullptr, nullptr);
  // Written to a sibling and renamed, so the test never reads half a file.
  const std::wstring partial = std::wstring(log_path) + L".partial";
  HANDLE file = ::CreateFileW(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return 4;
  DWORD written = 0;
  const BOOL ok = ::WriteFile(file, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
  ::CloseHandle(file);
  if (!ok || !::MoveFileExW(partial.c_str(), log_path, MOVEFILE_REPLACE_EXISTING)) return 5;
  return 0;
}
