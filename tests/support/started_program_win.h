// For tests that start real Windows programs and look for what they leave behind.
#pragma once

#include <windows.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace tovima::test_support {

// The system folder (C:\windows\system32), where the programs the tests start live.
inline std::string system_folder() {
  wchar_t buffer[MAX_PATH] = {};
  const UINT length = ::GetSystemDirectoryW(buffer, MAX_PATH);
  return std::filesystem::path(std::wstring(buffer, length)).string();
}

// A started program runs on its own: waits up to `seconds` for it to make `file`.
inline bool appears_within_seconds(const std::filesystem::path& file, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (std::filesystem::exists(file)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return std::filesystem::exists(file);
}

}  // namespace tovima::test_support
