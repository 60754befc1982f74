// "index.bin": the five source lists as last scanned, so that the next start has a
// catalogue before any scan has run. Read once by start-up on the main thread; written by
// the indexer thread after every index run, on its own copy of the lists.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include "base/result.h"
#include "model/entry.h"

namespace tovima::index {

struct IndexFile {
  std::uint32_t version = 0;
  std::uint64_t saved_at = 0;  // seconds since 1970, 0 before that
  model::Sources sources;
};

// Why a decode failed; the loader only needs "failed", the reasons make tests and
// fuzzing precise.
enum class DecodeError {
  Truncated,         // fewer bytes left than the field needs
  BadIntegerMarker,  // 254 or 255, or 253 in a 32-bit field
  BadItemKind,       // above 2
  BadLaunchTag,      // above 1
  BadSourceKind,     // above 4
  BadUtf8,           // a text that is not well-formed UTF-8
};

const char* decode_error_text(DecodeError error);

std::string encode_index(const model::Sources& sources, std::uint64_t saved_at);

// Decodes the whole layout; bytes after the fifth list are ignored. An entry whose `id` is
// not an item identifier (model::is_item_id) is left out of its list. The version is
// returned as read: the caller decides what to do with another version.
base::Result<IndexFile, DecodeError> decode_index(std::string_view bytes);

// The lists stored in `path`, or five empty lists when the file is missing, unreadable,
// malformed or of another version. Never fails, reports nothing.
model::Sources load_index_from(const std::filesystem::path& path);
model::Sources load_index();  // data_dir() / "index.bin"

// Replaces `path` through its "tmp" sibling; false when the write or the rename failed,
// in which case the previous file is untouched.
bool save_index_to(const std::filesystem::path& path, const model::Sources& sources,
                   std::uint64_t saved_at);
void save_index(const model::Sources& sources);  // now, to data_dir() / "index.bin"; failures ignored

}  // namespace tovima::index
