/*
 * Gathers what the runtime search needs from the environment, the executable's path, the registry
 * and the file system, then loads the library the search picked and looks up its entry point. A
 * failure on that path comes back as a readable string in place of a LoadedRuntime. Environment
 * creation calls through the pointer obtained here, so loading has to succeed first.
 */
#include "desktop/webview2/webview2_loader_win.h"

#include <windows.h>

#include "base/env_var.h"
#include "sys/registry.h"
#include "sys/utf16.h"

namespace tovima::desktop {
namespace {

// Gives the folder without its trailing separator, or an empty string when the system cannot name
// the executable.
std::string program_folder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A length equal to the buffer size means the path was cut off, so the buffer doubles, from
    // 260 to 520 characters and so on, until the path fits.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const std::size_t separator = path.find_last_of(L"\\/");
  if (separator != std::wstring::npos) path.resize(separator);
  return sys::to_utf8(path);
}

bool file_exists(const std::string& path) {
  const DWORD attributes = GetFileAttributesW(sys::to_utf16(path).c_str());
  // A directory of that name does not count, because the path has to be loadable as a library.
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::string> read_channel(RegistryHive hive, std::string_view channel) {
  const HKEY root = hive == RegistryHive::Machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  const std::string key = std::string(runtime_client_state_key) + std::string(channel);
  // The runtime's installer writes its keys in the 32-bit view.
  return sys::read_string_value(root, key, runtime_folder_value, sys::RegistryView::Bits32);
}

}  // namespace

std::variant<LoadedRuntime, std::string> load_webview2_runtime() {
  const RuntimeSearch search{base::env_var(runtime_folder_variable), program_folder(), read_channel,
                             file_exists};
  const auto found = find_runtime_client(search);
  if (const auto* missing = std::get_if<RuntimeMissing>(&found)) return missing->reason;
  const RuntimeClient& client = std::get<RuntimeClient>(found);

  // Never freed: see the header.
  const HMODULE library = LoadLibraryW(sys::to_utf16(client.dll_path).c_str());
  if (library == nullptr) {
    return "cannot load " + client.dll_path + " (error " + std::to_string(GetLastError()) + ")";
  }
  // GetProcAddress needs a null-terminated name, which a string_view does not promise, hence the
  // std::string copy.
  const FARPROC entry = GetProcAddress(library, std::string(runtime_client_export).c_str());
  if (entry == nullptr) return client.dll_path + " has no " + std::string(runtime_client_export);
  LoadedRuntime runtime;
  runtime.create = reinterpret_cast<wv2::CreateWebViewEnvironmentWithOptionsInternal>(
      reinterpret_cast<void*>(entry));
  runtime.kind = client.kind;
  return runtime;
}

HRESULT create_webview2_environment(const LoadedRuntime& runtime, const std::wstring& user_data_folder,
                                    wv2::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  // A default-constructed LoadedRuntime has a null create and ends here with E_POINTER.
  if (runtime.create == nullptr || handler == nullptr) return E_POINTER;
  // The first argument's meaning is not published; every known caller passes true.
  return runtime.create(TRUE, static_cast<std::int32_t>(runtime.kind), user_data_folder.c_str(), nullptr,
                        handler);
}

}  // namespace tovima::desktop
