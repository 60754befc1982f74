/*
 * Loads a link file into the shell's link object, then reads its text fields one at a time.
 * load_shell_link comes first, since the readers work on the loaded object. Each reader passes its
 * getter to read_field, which owns the buffer and turns a failed call into nothing.
 */
#include "sys/shell_link.h"

#include <array>
#include <cwchar>
#include <string_view>

#include "sys/utf16.h"

namespace tovima::sys {
namespace {

// Links written by installers never need more; longer texts are cut rather than refused.
constexpr int link_text_units = 1024;

using LinkBuffer = std::array<wchar_t, link_text_units>;

// wcsnlen stops at the array's end, so a text that fills all 1024 units without a NUL is not read
// past it.
std::string buffer_text(const LinkBuffer& buffer) {
  return to_utf8(std::wstring_view(buffer.data(), ::wcsnlen(buffer.data(), buffer.size())));
}

template <typename Read>
std::optional<std::string> read_field(Read read) {
  // Zeroed so that a getter that succeeds without writing gives an empty text.
  LinkBuffer buffer{};
  if (FAILED(read(buffer.data(), link_text_units))) return std::nullopt;
  return buffer_text(buffer);
}

}  // namespace

ComPtr<IShellLinkW> load_shell_link(const std::filesystem::path& file) {
  ComPtr<IShellLinkW> link;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IShellLinkW, link.put_void()))) {
    return {};
  }
  // The file is loaded through a second interface of the same object, so link then sees its
  // fields.
  ComPtr<IPersistFile> persist = link.query<IPersistFile>();
  if (!persist || FAILED(persist->Load(file.c_str(), 0))) return {};
  return link;
}

std::optional<std::string> read_link_path(IShellLinkW& link) {
  return read_field([&](wchar_t* buffer, int size) {
    WIN32_FIND_DATAW find_data{};
    return link.GetPath(buffer, size, &find_data, SLGP_RAWPATH);
  });
}

std::optional<std::string> read_link_arguments(IShellLinkW& link) {
  return read_field([&](wchar_t* buffer, int size) { return link.GetArguments(buffer, size); });
}

std::optional<std::string> read_link_working_dir(IShellLinkW& link) {
  return read_field(
      [&](wchar_t* buffer, int size) { return link.GetWorkingDirectory(buffer, size); });
}

std::optional<std::string> read_link_description(IShellLinkW& link) {
  return read_field([&](wchar_t* buffer, int size) { return link.GetDescription(buffer, size); });
}

}  // namespace tovima::sys
