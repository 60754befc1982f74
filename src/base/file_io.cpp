#include "base/file_io.h"

#include <array>
#include <fstream>
#include <system_error>

namespace tovima::base {

std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string content;
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (!error) content.reserve(static_cast<std::size_t>(size));
  // istream::read, unlike istreambuf_iterator, turns the exception the file buffer throws
  // on a read error into badbit: an unreadable file must count as missing, not escape.
  std::array<char, 64 * 1024> chunk;
  while (in.read(chunk.data(), chunk.size()) || in.gcount() > 0) {
    content.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return std::nullopt;
  return content;
}

std::filesystem::path tmp_path(const std::filesystem::path& target) {
  // The extension is what follows the last "." of the file name, however long the name is:
  // "archive.tar.gz" gives "archive.tar.tmp", and a name without a dot gets ".tmp" added.
  std::filesystem::path sibling = target;
  sibling.replace_extension("tmp");
  return sibling;
}

bool replace_file(const std::filesystem::path& target, std::string_view bytes) {
  const std::filesystem::path sibling = tmp_path(target);
  {
    std::ofstream out(sibling, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) return false;
  }
  std::error_code error;
  std::filesystem::rename(sibling, target, error);
  return !error;
}

}  // namespace tovima::base
