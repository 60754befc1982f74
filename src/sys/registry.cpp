#include "sys/registry.h"

#include <algorithm>

#include "sys/utf16.h"

namespace tovima::sys {
namespace {

REGSAM view_flag(RegistryView view) {
  switch (view) {
    case RegistryView::Native: return 0;
    case RegistryView::Bits64: return KEY_WOW64_64KEY;
    case RegistryView::Bits32: return KEY_WOW64_32KEY;
  }
  return 0;
}

struct RawValue {
  DWORD type = REG_NONE;
  std::string bytes;
};

// Reads a value whatever its type; retries while a concurrent writer grows it.
std::optional<RawValue> query_value(HKEY key, std::string_view name) {
  if (!key) return std::nullopt;
  const std::wstring wide_name = to_utf16(name);
  RawValue value;
  DWORD size = 0;
  LSTATUS status = ::RegQueryValueExW(key, wide_name.c_str(), nullptr, &value.type, nullptr, &size);
  for (int attempt = 0; attempt < 4 && status == ERROR_SUCCESS; ++attempt) {
    value.bytes.resize(size);
    DWORD got = size;
    status = ::RegQueryValueExW(key, wide_name.c_str(), nullptr, &value.type,
                                reinterpret_cast<BYTE*>(value.bytes.data()), &got);
    if (status == ERROR_SUCCESS) {
      value.bytes.resize(got);
      return value;
    }
    if (status == ERROR_MORE_DATA) {
      size = got;
      status = ERROR_SUCCESS;
    }
  }
  return std::nullopt;
}

}  // namespace

UniqueHkey open_registry_key(HKEY root, std::string_view path, RegistryView view, REGSAM access) {
  UniqueHkey key;
  const std::wstring wide_path = to_utf16(path);
  if (::RegOpenKeyExW(root, wide_path.c_str(), 0, access | view_flag(view), key.put()) !=
      ERROR_SUCCESS) {
    key.release();  // RegOpenKeyExW leaves the out value unspecified on failure
    return UniqueHkey();
  }
  return key;
}

std::optional<std::string> read_string_value(HKEY key, std::string_view name) {
  const std::optional<RawValue> raw = query_value(key, name);
  if (!raw || (raw->type != REG_SZ && raw->type != REG_EXPAND_SZ)) return std::nullopt;
  // Writers may store the value with no terminator, one, or several; an odd trailing
  // byte cannot be part of a UTF-16 unit and is ignored.
  std::wstring units(raw->bytes.size() / sizeof(wchar_t), L'\0');
  if (!units.empty()) raw->bytes.copy(reinterpret_cast<char*>(units.data()), units.size() * sizeof(wchar_t));
  while (!units.empty() && units.back() == L'\0') units.pop_back();
  return to_utf8_strict(units);
}

std::optional<std::string> read_string_value(HKEY root, std::string_view path,
                                             std::string_view name, RegistryView view) {
  const UniqueHkey key = open_registry_key(root, path, view);
  return read_string_value(key.get(), name);
}

std::optional<std::uint32_t> read_dword_value(HKEY key, std::string_view name) {
  const std::optional<RawValue> raw = query_value(key, name);
  if (!raw || raw->type != REG_DWORD || raw->bytes.size() != sizeof(DWORD)) return std::nullopt;
  DWORD value = 0;
  raw->bytes.copy(reinterpret_cast<char*>(&value), sizeof value);
  return value;
}

std::optional<std::uint32_t> read_dword_value(HKEY root, std::string_view path,
                                              std::string_view name, RegistryView view) {
  const UniqueHkey key = open_registry_key(root, path, view);
  return read_dword_value(key.get(), name);
}

std::vector<std::string> subkey_names(HKEY key) {
  std::vector<std::string> names;
  if (!key) return names;
  DWORD longest = 0;
  if (::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, &longest, nullptr, nullptr,
                         nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
    return names;
  }
  // Key names are limited to 255 characters; the reported longest can lag behind a writer.
  std::wstring buffer(std::max<DWORD>(longest, 255) + 1, L'\0');
  for (DWORD index = 0;; ++index) {
    DWORD length = static_cast<DWORD>(buffer.size());
    const LSTATUS status = ::RegEnumKeyExW(key, index, buffer.data(), &length, nullptr, nullptr,
                                           nullptr, nullptr);
    // Any failure ends the list: a key deleted under us fails every index the same way,
    // and moving on to the next index would then run through all 2^32 of them.
    if (status != ERROR_SUCCESS) break;
    names.push_back(to_utf8(std::wstring_view(buffer.data(), length)));
  }
  return names;
}

bool write_raw_value(HKEY root, std::string_view path, std::string_view name, DWORD type,
                     std::string_view bytes, RegistryView view) {
  UniqueHkey key;
  const std::wstring wide_path = to_utf16(path);
  if (::RegCreateKeyExW(root, wide_path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE | view_flag(view), nullptr, key.put(),
                        nullptr) != ERROR_SUCCESS) {
    key.release();
    return false;
  }
  const std::wstring wide_name = to_utf16(name);
  return ::RegSetValueExW(key.get(), wide_name.c_str(), 0, type,
                          reinterpret_cast<const BYTE*>(bytes.data()),
                          static_cast<DWORD>(bytes.size())) == ERROR_SUCCESS;
}

bool write_string_value(HKEY root, std::string_view path, std::string_view name,
                        std::string_view value, DWORD type, RegistryView view) {
  const std::wstring wide = to_utf16(value);
  // Stored with its terminating NUL, as RegSetValueExW expects for string types.
  const std::string_view bytes(reinterpret_cast<const char*>(wide.c_str()),
                               (wide.size() + 1) * sizeof(wchar_t));
  return write_raw_value(root, path, name, type, bytes, view);
}

bool write_dword_value(HKEY root, std::string_view path, std::string_view name,
                       std::uint32_t value, RegistryView view) {
  const DWORD dword = value;
  return write_raw_value(root, path, name, REG_DWORD,
                         std::string_view(reinterpret_cast<const char*>(&dword), sizeof dword),
                         view);
}

bool delete_value(HKEY root, std::string_view path, std::string_view name, RegistryView view) {
  const UniqueHkey key = open_registry_key(root, path, view, KEY_SET_VALUE);
  if (!key) return false;
  const std::wstring wide_name = to_utf16(name);
  return ::RegDeleteValueW(key.get(), wide_name.c_str()) == ERROR_SUCCESS;
}

bool delete_key_tree(HKEY root, std::string_view path, RegistryView view) {
  // The key is opened first so the view flag applies; RegDeleteTreeW then empties it and
  // RegDeleteKeyExW removes the key itself from its parent in the same view.
  const std::wstring wide_path = to_utf16(path);
  {
    UniqueHkey key;
    const LSTATUS status = ::RegOpenKeyExW(root, wide_path.c_str(), 0,
                                           KEY_ALL_ACCESS | view_flag(view), key.put());
    if (status != ERROR_SUCCESS) {
      key.release();  // as in open_registry_key: the out value is unspecified on failure
      return status == ERROR_FILE_NOT_FOUND;
    }
    if (::RegDeleteTreeW(key.get(), nullptr) != ERROR_SUCCESS) return false;
  }
  return ::RegDeleteKeyExW(root, wide_path.c_str(), view_flag(view), 0) == ERROR_SUCCESS;
}

}  // namespace tovima::sys
