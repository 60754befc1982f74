// Registry access for the few values the program reads (locale, build number, App Paths)
// and the writes its tests need. Keys are owned by UniqueHkey; failures are values.
//
// Paths and value names are UTF-8 and converted at this boundary. An empty value name
// means the key's default value.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sys/unique_handle.h"

namespace tovima::sys {

// Which registry view a 64-bit process opens. Native is the process's own (64-bit) view;
// the others pin KEY_WOW64_64KEY or KEY_WOW64_32KEY, e.g. to see what 32-bit installers
// registered under WOW6432Node.
enum class RegistryView { Native, Bits64, Bits32 };

// Opens root\path; an empty key when it does not exist or cannot be opened.
UniqueHkey open_registry_key(HKEY root, std::string_view path,
                             RegistryView view = RegistryView::Native, REGSAM access = KEY_READ);

// A REG_SZ or REG_EXPAND_SZ value as stored (variables are not expanded), trailing NULs
// dropped. Nothing when the value is missing, of another type or not valid UTF-16.
std::optional<std::string> read_string_value(HKEY key, std::string_view name);
std::optional<std::string> read_string_value(HKEY root, std::string_view path,
                                             std::string_view name,
                                             RegistryView view = RegistryView::Native);

// A REG_DWORD value; nothing when missing or of another type or size.
std::optional<std::uint32_t> read_dword_value(HKEY key, std::string_view name);
std::optional<std::uint32_t> read_dword_value(HKEY root, std::string_view path,
                                              std::string_view name,
                                              RegistryView view = RegistryView::Native);

// The names of the key's direct subkeys, in the order the registry enumerates them.
std::vector<std::string> subkey_names(HKEY key);

// Writers: create the key (and its parents) as needed. True on success.
bool write_string_value(HKEY root, std::string_view path, std::string_view name,
                        std::string_view value, DWORD type = REG_SZ,
                        RegistryView view = RegistryView::Native);
bool write_dword_value(HKEY root, std::string_view path, std::string_view name,
                       std::uint32_t value, RegistryView view = RegistryView::Native);
// Stores the bytes exactly as given, with any type: for values a well-behaved writer
// would not produce (missing or extra NULs, odd lengths).
bool write_raw_value(HKEY root, std::string_view path, std::string_view name, DWORD type,
                     std::string_view bytes, RegistryView view = RegistryView::Native);

bool delete_value(HKEY root, std::string_view path, std::string_view name,
                  RegistryView view = RegistryView::Native);
// Removes the key with all its subkeys and values; true also when it did not exist.
bool delete_key_tree(HKEY root, std::string_view path, RegistryView view = RegistryView::Native);

}  // namespace tovima::sys
