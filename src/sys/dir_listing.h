// One folder's directory listing with each entry's type as the listing itself reports it,
// so that walking a tree costs no extra system call per entry. Windows build only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tovima::sys {

struct DirEntry {
  std::wstring name;
  bool is_directory = false;
  // A symbolic link or junction (a reparse point whose tag is a name surrogate): it stands
  // for another place and is not part of this tree.
  bool is_link = false;
};

// Whether a listed entry with these attributes and reparse tag (the find data's
// dwReserved0, meaningful only for reparse points) is a link: symbolic links and junctions
// carry name-surrogate tags; other reparse points (cloud placeholders, deduplicated files)
// are the thing itself.
bool is_link_entry(std::uint32_t attributes, std::uint32_t reparse_tag);

// The entries of `folder` in the order the system lists them, without "." and "..".
// Nothing when the folder cannot be listed; a listing that breaks off part way keeps what
// it read.
std::optional<std::vector<DirEntry>> list_directory(const std::filesystem::path& folder);

}  // namespace tovima::sys
