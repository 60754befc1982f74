#include "base/file_io.h"

#include <algorithm>
#include <array>
#include <exception>
#include <fstream>
#include <limits>
#include <system_error>

#include "base/durable_write.h"

namespace tovima::base {

namespace {

std::optional<std::string> read_at_most(const std::filesystem::path& path, std::uintmax_t limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string content;
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  // The size only sizes the buffer; the reads below decide what the file holds.
  if (!error) content.reserve(static_cast<std::size_t>(std::min(size, limit)));
  // istream::read, unlike istreambuf_iterator, turns the exception the file buffer throws
  // on a read error into badbit: an unreadable file must count as missing, not escape.
  std::array<char, 64 * 1024> chunk;
  while (content.size() < limit) {
    const auto wanted = std::min<std::uintmax_t>(chunk.size(), limit - content.size());
    if (!in.read(chunk.data(), static_cast<std::streamsize>(wanted)) && in.gcount() == 0) break;
    content.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad()) return std::nullopt;
  return content;
}

}  // namespace

std::optional<std::string> read_file(const std::filesystem::path& path) noexcept {
  try {
    return read_at_most(path, std::numeric_limits<std::uintmax_t>::max());
  } catch (const std::exception&) {
    // Out of memory (or a size beyond what a string can hold) for this one file.
    return std::nullopt;
  }
}

std::optional<std::string> read_file(const std::filesystem::path& path,
                                     std::size_t max_bytes) noexcept {
  try {
    const std::uintmax_t limit = max_bytes < std::numeric_limits<std::uintmax_t>::max()
                                     ? static_cast<std::uintmax_t>(max_bytes) + 1
                                     : max_bytes;
    std::optional<std::string> content = read_at_most(path, limit);
    if (content && content->size() > max_bytes) return std::nullopt;
    return content;
  } catch (const std::exception&) {
    return std::nullopt;
  }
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
  // Flushed before the rename: otherwise a power loss soon after could leave the target
  // renamed to a sibling whose content never reached the disk (empty or partial).
  return write_and_flush(sibling, bytes) && rename_durably(sibling, target);
}

}  // namespace tovima::base
