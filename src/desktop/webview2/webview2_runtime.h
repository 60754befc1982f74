// Where the WebView2 runtime's client library is: the decision of our runtime loader, on
// plain values so that it is tested natively; webview2_loader_win.cpp reads the system.
//
// The rules (those of Microsoft's own loader as far as they are known):
// 1. The environment variable WEBVIEW2_BROWSER_EXECUTABLE_FOLDER, when set and not empty,
//    names a fixed-version runtime folder (relative paths are taken from the program's own
//    folder); the registry is then not consulted at all.
// 2. Otherwise each release channel in turn (the WebView2 Runtime, then Beta, Dev, Canary
//    and the internal channel), machine-wide first, then per user: the value "EBWebView" of
//    Software\Microsoft\EdgeUpdate\ClientState\{channel} (32-bit view) names the version
//    folder, whose last component is the version; versions before 86.0.616.0 are too old.
// In both cases the client library is <folder>\EBWebView\x64\EmbeddedBrowserWebView.dll
// and must exist.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tovima::desktop {

inline constexpr std::string_view runtime_folder_variable = "WEBVIEW2_BROWSER_EXECUTABLE_FOLDER";
inline constexpr std::string_view runtime_client_state_key = "Software\\Microsoft\\EdgeUpdate\\ClientState\\";
inline constexpr std::string_view runtime_folder_value = "EBWebView";
inline constexpr std::string_view runtime_client_dll = "EBWebView\\x64\\EmbeddedBrowserWebView.dll";
inline constexpr std::string_view runtime_client_export = "CreateWebViewEnvironmentWithOptionsInternal";

// The release channels' client identifiers, most stable first.
inline constexpr std::array<std::string_view, 5> runtime_channels = {
    "{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}",  // WebView2 Runtime
    "{2CD8A007-E189-409D-A2C8-9AF4EF3C72AA}",  // Beta
    "{0D50BFEC-CD6A-4F9A-964C-C7416E3ACB10}",  // Dev
    "{65C35B14-6C1D-4122-AC46-7148CC9D6497}",  // Canary
    "{BE59E8FD-089A-411B-A3B0-051D9E417818}",  // internal
};

enum class RegistryHive { Machine, User };

// What the loader reads from the system.
struct RuntimeSearch {
  std::optional<std::string> folder_variable;  // the variable's value; nothing when unset
  std::string program_folder;                  // the folder of our executable
  // The "EBWebView" value of a channel's ClientState key in one hive.
  std::function<std::optional<std::string>(RegistryHive, std::string_view channel)> read_channel;
  std::function<bool(const std::string& path)> file_exists;
};

// The runtime kinds the client library's entry point tells apart.
enum class RuntimeKind : std::int32_t { Installed = 0, FixedVersion = 1 };

struct RuntimeClient {
  std::string dll_path;
  RuntimeKind kind = RuntimeKind::Installed;
};

// Why no runtime was found, worded for the one line the program writes about it.
struct RuntimeMissing {
  std::string reason;
};

std::variant<RuntimeClient, RuntimeMissing> find_runtime_client(const RuntimeSearch& search);

// "131.0.2903.146" as four numbers; nothing for anything else.
std::optional<std::array<std::uint32_t, 4>> parse_runtime_version(std::string_view text);

}  // namespace tovima::desktop
