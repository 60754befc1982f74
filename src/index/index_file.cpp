/*
 * Encodes the five source lists into one byte string and decodes them again, with thin wrappers
 * that load and save that string. encode_index and decode_index walk the same fields in the same
 * order through Writer and Reader, so a layout change has to be made on both sides, with a new
 * format::version. Reader holds the first error, decode_index turns it into a failed result, and
 * load_index_from turns that into empty lists.
 */
#include "index/index_file.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "base/clock.h"
#include "base/data_dir.h"
#include "base/file_io.h"
#include "base/utf8.h"
#include "index/index_format.h"

namespace tovima::index {

namespace {

// ---- writing ----

class Writer {
 public:
  // Takes the shortest form that holds the value, low byte first after the marker: 250 is the
  // single byte FA, 251 becomes FB FB 00 and 300 becomes FB 2C 01.
  void integer(std::uint64_t value) {
    if (value <= format::max_single_byte) {
      out_.push_back(static_cast<char>(value));
    } else if (value <= 0xFFFF) {
      out_.push_back(static_cast<char>(format::marker_u16));
      little_endian(value, 2);
    } else if (value <= 0xFFFFFFFF) {
      out_.push_back(static_cast<char>(format::marker_u32));
      little_endian(value, 4);
    } else {
      out_.push_back(static_cast<char>(format::marker_u64));
      little_endian(value, 8);
    }
  }

  void text(std::string_view value) {
    integer(value.size());
    out_.append(value);
  }

  void entry(const model::Entry& e) {
    text(e.id);
    text(e.name);
    text(e.subtitle);
    // The enum's number goes into the file, here and for the source below, so renumbering either
    // enum changes what stored files mean.
    integer(static_cast<std::uint64_t>(e.kind));
    if (const auto* file = std::get_if<model::FileLaunch>(&e.launch)) {
      integer(format::launch_tag_file);
      text(file->path);
      text(file->args);
      text(file->work_dir);
    } else {
      integer(format::launch_tag_shell);
      text(std::get<model::ShellLaunch>(e.launch).target);
    }
    integer(e.aliases.size());
    for (const auto& alias : e.aliases) text(alias);
    integer(static_cast<std::uint64_t>(e.source));
  }

  std::string take() { return std::move(out_); }

 private:
  void little_endian(std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
  }

  std::string out_;
};

// ---- reading ----

// Reads fields front to back; the first failure sticks and every later read is a no-op,
// so the decoding code reads like the layout and checks once at the end of each entry.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}

  std::optional<DecodeError> error() const { return error_; }

  std::uint64_t integer(bool wide_allowed) {
    if (error_) return 0;
    if (pos_ >= bytes_.size()) return fail(DecodeError::Truncated);
    // Read as unsigned: where char is signed, a byte such as FB would be negative and pass for a
    // single-byte value.
    const auto marker = static_cast<std::uint8_t>(bytes_[pos_++]);
    if (marker <= format::max_single_byte) return marker;
    switch (marker) {
      case format::marker_u16: return little_endian(2);
      case format::marker_u32: return little_endian(4);
      case format::marker_u64:
        return wide_allowed ? little_endian(8) : fail(DecodeError::BadIntegerMarker);
      default: return fail(DecodeError::BadIntegerMarker);
    }
  }

  std::uint64_t count() { return integer(true); }
  // Reads a bounded 32-bit field. integer(false) refuses the 8-byte form, so the narrowing below
  // loses nothing. A value above max is still returned, but the error recorded with it makes
  // decode_index discard the whole result.
  std::uint32_t small(std::uint32_t max, DecodeError too_big) {
    const std::uint64_t value = integer(false);
    if (!error_ && value > max) fail(too_big);
    return static_cast<std::uint32_t>(value);
  }

  std::string text() {
    const std::uint64_t length = count();
    if (error_) return {};
    // Checked against what is left before anything is allocated: a declared length is
    // never trusted.
    if (length > bytes_.size() - pos_) return fail(DecodeError::Truncated), std::string();
    std::string_view value = bytes_.substr(pos_, static_cast<std::size_t>(length));
    if (!base::is_valid_utf8(value)) return fail(DecodeError::BadUtf8), std::string();
    pos_ += value.size();
    return std::string(value);
  }

  // Reads the fields in the order Writer::entry wrote them, and runs on after an error: a launch
  // tag of 2 records BadLaunchTag, takes the shell branch and gets an empty text there.
  model::Entry entry() {
    model::Entry e;
    e.id = text();
    e.name = text();
    e.subtitle = text();
    e.kind = static_cast<model::ItemKind>(small(2, DecodeError::BadItemKind));
    const std::uint32_t tag = small(format::launch_tag_shell, DecodeError::BadLaunchTag);
    if (tag == format::launch_tag_file) {
      model::FileLaunch file;
      file.path = text();
      file.args = text();
      file.work_dir = text();
      e.launch = std::move(file);
    } else {
      e.launch = model::ShellLaunch{text()};
    }
    e.aliases = list<std::string>([this] { return text(); });
    e.source = static_cast<model::SourceKind>(small(4, DecodeError::BadSourceKind));
    return e;
  }

  // Reads a count, then that many items through read_one. A count of a billion with few bytes
  // behind it ends at the first failed read, since every item takes at least one byte; the failed
  // item is still appended, but decode_index then returns no lists at all.
  template <typename T, typename ReadOne>
  std::vector<T> list(ReadOne read_one) {
    const std::uint64_t n = count();
    std::vector<T> items;
    if (error_) return items;
    constexpr std::uint64_t reserve_cap = format::max_reserved_bytes / sizeof(T);
    items.reserve(static_cast<std::size_t>(std::min(n, reserve_cap)));
    for (std::uint64_t i = 0; i < n && !error_; ++i) items.push_back(read_one());
    return items;
  }

 private:
  std::uint64_t fail(DecodeError error) {
    if (!error_) error_ = error;
    return 0;
  }

  std::uint64_t little_endian(int bytes) {
    if (bytes_.size() - pos_ < static_cast<std::size_t>(bytes)) return fail(DecodeError::Truncated);
    // Each byte is widened to 64 bits before the shift, which can reach 56 and would be too far
    // for an int; 2C 01 gives 0x2C + (0x01 << 8) = 300.
    std::uint64_t value = 0;
    for (int i = 0; i < bytes; ++i)
      value |= std::uint64_t{static_cast<std::uint8_t>(bytes_[pos_ + i])} << (8 * i);
    pos_ += static_cast<std::size_t>(bytes);
    return value;
  }

  std::string_view bytes_;
  std::size_t pos_ = 0;
  std::optional<DecodeError> error_;
};

}  // namespace

const char* decode_error_text(DecodeError error) {
  switch (error) {
    case DecodeError::Truncated: return "truncated";
    case DecodeError::BadIntegerMarker: return "bad integer marker";
    case DecodeError::BadItemKind: return "bad item kind";
    case DecodeError::BadLaunchTag: return "bad launch tag";
    case DecodeError::BadSourceKind: return "bad source kind";
    case DecodeError::BadUtf8: return "text is not UTF-8";
  }
  return "unknown";
}

// Neither the number of lists nor the kind of each is stored: a list is known by its place in
// model::Sources, so reordering them needs a new version.
std::string encode_index(const model::Sources& sources, std::uint64_t saved_at) {
  Writer writer;
  writer.integer(format::version);
  writer.integer(saved_at);
  for (const auto& list : sources) {
    writer.integer(list.size());
    for (const auto& entry : list) writer.entry(entry);
  }
  return writer.take();
}

base::Result<IndexFile, DecodeError> decode_index(std::string_view bytes) {
  Reader reader(bytes);
  IndexFile file;
  // Another version does not stop the decoding: its bytes are read with this layout and may fail
  // or give wrong fields, so the version must be compared before the lists are used.
  file.version = static_cast<std::uint32_t>(reader.integer(false));
  file.saved_at = reader.integer(true);
  for (auto& list : file.sources) {
    if (reader.error()) break;
    list = reader.list<model::Entry>([&reader] { return reader.entry(); });
  }
  // An error anywhere drops all the lists, including those already read in full, whereas a bad
  // identifier below costs one entry.
  if (const auto error = reader.error()) return base::fail(*error);
  // Identifiers name files in the icon cache: an entry whose identifier is not one is
  // dropped as damaged, and the rest of the file still loads.
  for (auto& list : file.sources) {
    std::erase_if(list, [](const model::Entry& entry) { return !model::is_item_id(entry.id); });
  }
  return file;
}

model::Sources load_index_from(const std::filesystem::path& path) {
  const auto bytes = base::read_file(path);
  if (!bytes) return {};
  try {
    base::Result<IndexFile, DecodeError> decoded = decode_index(*bytes);
    if (!decoded || decoded.value().version != format::version) return {};
    return std::move(decoded).value().sources;
  } catch (const std::exception&) {
    // A file that decodes into more than the memory we can get is as good as unreadable.
    return {};
  }
}

model::Sources load_index() { return load_index_from(base::data_dir() / format::file_name); }

bool save_index_to(const std::filesystem::path& path, const model::Sources& sources,
                   std::uint64_t saved_at) {
  return base::replace_file(path, encode_index(sources, saved_at));
}

// Only the result of the write is ignored; running out of memory while encoding still throws to
// the caller.
void save_index(const model::Sources& sources) {
  save_index_to(base::data_dir() / format::file_name, sources, base::unix_seconds_now());
}

}  // namespace tovima::index
