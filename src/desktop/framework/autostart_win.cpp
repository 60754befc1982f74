/*
 * Switches a program's start with Windows on and off through two registry values of the same name:
 * the command under the entry's run key and a binary record under its approved key. Switching on
 * writes the command and then the record; switching off removes them in the same order. Reading
 * back needs the command to exist and the record, if there is one, not to veto it. Nothing is
 * cached between calls, so a change made elsewhere shows at the next read.
 */
#include "desktop/framework/autostart_win.h"

#include <array>
#include <vector>

#include "sys/unique_handle.h"
#include "sys/utf16.h"
#include "sys/win32_error.h"

namespace tovima::desktop {
namespace {

// The StartupApproved record of an entry switched on: 02 and eleven zero bytes.
constexpr std::array<BYTE, 12> kApprovedEnabled{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

sys::Result<void> write_value(HKEY root, const std::string& path, const std::string& name,
                              DWORD type, const BYTE* bytes, DWORD size) {
  sys::UniqueHkey key;
  // Opens the key if it exists and creates it otherwise, so the write does not depend on an
  // earlier one.
  if (auto created = sys::check_status(::RegCreateKeyExW(root, sys::to_utf16(path).c_str(), 0,
                                                         nullptr, 0, KEY_SET_VALUE, nullptr,
                                                         key.put(), nullptr));
      !created) {
    return created;
  }
  return sys::check_status(::RegSetValueExW(key.get(), sys::to_utf16(name).c_str(), 0, type, bytes, size));
}

// Removing a value that is not there counts as done.
sys::Result<void> remove_value(HKEY root, const std::string& path, const std::string& name) {
  const LSTATUS status = ::RegDeleteKeyValueW(root, sys::to_utf16(path).c_str(), sys::to_utf16(name).c_str());
  // A missing key gives this code too, so switching off twice succeeds.
  if (status == ERROR_FILE_NOT_FOUND) return {};
  return sys::check_status(status);
}

Status to_status(const sys::Result<void>& result) {
  if (result) return {};
  return Status::failure(result.error().message());
}

}  // namespace

AutostartEntry program_autostart_entry(std::string name) {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    const DWORD written = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A path that does not fit is cut and the full buffer size returned, so only a smaller count
    // proves it whole; otherwise 260 characters become 520, and so on.
    if (written < path.size()) {
      path.resize(written);
      break;
    }
    path.resize(path.size() * 2);
  }
  AutostartEntry entry;
  entry.name = std::move(name);
  // The quotes keep a path with spaces together as one program name.
  entry.command = "\"" + sys::to_utf8(path) + "\"";
  return entry;
}

Status set_autostart(const AutostartEntry& entry, bool enabled) {
  if (!enabled) {
    if (auto removed = remove_value(entry.root, entry.run_key, entry.name); !removed) {
      return to_status(removed);
    }
    return to_status(remove_value(entry.root, entry.approved_key, entry.name));
  }
  const std::wstring command = sys::to_utf16(entry.command);
  // The size is in bytes and counts the terminating null: 10 characters give (10 + 1) * 2 = 22.
  if (auto written = write_value(entry.root, entry.run_key, entry.name, REG_SZ,
                                 reinterpret_cast<const BYTE*>(command.c_str()),
                                 static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
      !written) {
    return to_status(written);
  }
  // Overwrites a record that had switched the entry off; with the command alone, autostart_enabled
  // would still answer false.
  return to_status(write_value(entry.root, entry.approved_key, entry.name, REG_BINARY,
                               kApprovedEnabled.data(), kApprovedEnabled.size()));
}

std::optional<bool> autostart_enabled(const AutostartEntry& entry) {
  const std::wstring name = sys::to_utf16(entry.name);
  const LSTATUS run = ::RegGetValueW(entry.root, sys::to_utf16(entry.run_key).c_str(), name.c_str(),
                                     RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND, nullptr,
                                     nullptr, nullptr);
  if (run == ERROR_FILE_NOT_FOUND) return false;
  // Only the value's presence matters here, not its text.
  if (run != ERROR_SUCCESS && run != ERROR_MORE_DATA) return std::nullopt;

  const std::wstring approved_key = sys::to_utf16(entry.approved_key);
  DWORD size = 0;
  const LSTATUS found = ::RegGetValueW(entry.root, approved_key.c_str(), name.c_str(),
                                       RRF_RT_REG_BINARY, nullptr, nullptr, &size);
  if (found == ERROR_FILE_NOT_FOUND) return true;  // never switched in the Task Manager
  if (found != ERROR_SUCCESS) return std::nullopt;
  if (size == 0) return true;
  std::vector<BYTE> approved(size);
  // The value may vanish or grow after its size was read; the state is then unknown.
  if (::RegGetValueW(entry.root, approved_key.c_str(), name.c_str(), RRF_RT_REG_BINARY, nullptr,
                     approved.data(), &size) != ERROR_SUCCESS || size == 0) {
    return std::nullopt;
  }
  // Only the lowest bit of the first byte decides: the 2 written above gives 0, so on; a 3 would
  // give 1, so off.
  return (approved[0] & 1) == 0;
}

}  // namespace tovima::desktop
