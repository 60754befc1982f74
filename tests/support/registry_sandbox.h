// A registry key of the test's own under HKCU\Software\TovimaTest, removed with all its
// contents when the sandbox goes away, so tests never touch the system's values and
// tests running side by side never see each other's. Windows build only.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "sys/registry.h"

namespace tovima::test_support {

class RegistrySandbox {
 public:
  RegistrySandbox() : path_(unique_path()) {}
  RegistrySandbox(const RegistrySandbox&) = delete;
  RegistrySandbox& operator=(const RegistrySandbox&) = delete;
  ~RegistrySandbox() { sys::delete_key_tree(HKEY_CURRENT_USER, path_); }

  static HKEY root() { return HKEY_CURRENT_USER; }
  // The sandbox key's path under root(), or a subkey of it.
  const std::string& path() const { return path_; }
  std::string path(std::string_view subkey) const { return path_ + "\\" + std::string(subkey); }

  bool set_string(std::string_view name, std::string_view value, DWORD type = REG_SZ) const {
    return sys::write_string_value(root(), path_, name, value, type);
  }
  bool set_dword(std::string_view name, std::uint32_t value) const {
    return sys::write_dword_value(root(), path_, name, value);
  }
  bool set_raw(std::string_view name, DWORD type, std::string_view bytes) const {
    return sys::write_raw_value(root(), path_, name, type, bytes);
  }
  // Makes the key exist without any value in it.
  bool create() const {
    return sys::write_string_value(root(), path_, "tovima-probe", "") &&
           sys::delete_value(root(), path_, "tovima-probe");
  }

 private:
  static std::string unique_path() {
    static std::atomic<unsigned> counter{0};
    return "Software\\TovimaTest\\" + std::to_string(::GetCurrentProcessId()) + "-" +
           std::to_string(::GetTickCount64()) + "-" + std::to_string(counter++);
  }

  std::string path_;
};

// UTF-16 code units as the raw bytes of a registry value.
inline std::string utf16_bytes(std::u16string_view units) {
  return std::string(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(char16_t));
}

}  // namespace tovima::test_support
