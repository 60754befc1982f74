// PNG encoder for icons (ISO/IEC 15948): one IHDR, the deflated image data split over
// IDAT chunks, IEND. Icons are small and made on demand while the user types, so the
// encoder favours speed: each row gets the filter whose output has the smallest sum of
// absolute byte values (the usual heuristic: small residuals deflate well), and zlib runs
// at its fastest level.
#include "index/icon_png.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "base/base64.h"

namespace tovima::index {
namespace {

constexpr std::string_view k_png_signature{"\x89PNG\r\n\x1a\n", 8};
constexpr std::uint32_t k_max_png_side = 0x7fffffffu;  // PNG stores sides as 31-bit values
constexpr std::size_t k_bytes_per_pixel = 4;
// Splitting the data keeps every chunk length far below PNG's 2^31 - 1 and the CRC input
// within zlib's 32-bit length type.
constexpr std::size_t k_max_idat_bytes = std::size_t{1} << 20;
// zlib counts input in 32-bit units; wider rows are fed in slices of this size.
constexpr std::size_t k_max_deflate_input = std::size_t{1} << 30;

// zlib's defaults (32 KiB window, memory level 8) need ~256 KiB of state per stream, and
// allocating and touching that costs more than compressing a 64 x 64 icon. An 8 KiB window
// still reaches the row above in icons up to 512 pixels wide (2 KiB rows), which is where
// the matches are, and icons compress no worse with it.
constexpr int k_window_bits = 13;
constexpr int k_memory_level = 6;

enum Filter : std::uint8_t { k_none = 0, k_sub = 1, k_up = 2, k_average = 3, k_paeth = 4 };
constexpr std::size_t k_filter_count = 5;

void append_u32(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value >> 24));
  out.push_back(static_cast<char>(value >> 16));
  out.push_back(static_cast<char>(value >> 8));
  out.push_back(static_cast<char>(value));
}

void append_chunk(std::string& out, std::string_view type, std::string_view data) {
  append_u32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t type_at = out.size();
  out.append(type);
  out.append(data);
  const auto* crc_input = reinterpret_cast<const Bytef*>(out.data() + type_at);
  const uLong crc = crc32(0L, crc_input, static_cast<uInt>(type.size() + data.size()));
  append_u32(out, static_cast<std::uint32_t>(crc));
}

// PNG's Paeth predictor in the branch-free form (distances of a + b - c to a, b and c as
// |b - c|, |a - c| and |a + b - 2c|), which the compiler can vectorise.
inline int paeth_predictor(int left, int up, int up_left) {
  const int to_left = std::abs(up - up_left);
  const int to_up = std::abs(left - up_left);
  const int to_up_left = std::abs(left + up - 2 * up_left);
  const int up_or_corner = to_up <= to_up_left ? up : up_left;
  return to_left <= to_up && to_left <= to_up_left ? left : up_or_corner;
}

template <Filter filter>
inline int predict(int left, int up, int up_left) {
  if constexpr (filter == k_none) return 0;
  if constexpr (filter == k_sub) return left;
  if constexpr (filter == k_up) return up;
  if constexpr (filter == k_average) return (left + up) >> 1;
  if constexpr (filter == k_paeth) return paeth_predictor(left, up, up_left);
  return 0;
}

// Writes row filtered with `filter` into out (same length as row); prior is the unfiltered
// row above (all zero for the first row). Returns the heuristic cost of the result: the sum
// of the bytes read as signed values, without their signs. One instance per filter keeps
// the per-byte loop free of branches on the filter type: this loop is the encoder's hot spot.
template <Filter filter>
std::uint64_t filter_row(const std::uint8_t* __restrict row, const std::uint8_t* __restrict prior,
                         std::size_t length, std::uint8_t* __restrict out) {
  // 32-bit sums let the loop vectorise; on rows beyond 2^25 bytes (no icon) a wrapped sum
// could only pick a worse filter, never a wrong image.
  std::uint32_t cost = 0;
  const auto emit = [&](std::size_t i, int predicted) {
    const auto value = static_cast<std::uint8_t>(row[i] - predicted);
    out[i] = value;
    cost += static_cast<std::uint32_t>(std::abs(static_cast<int>(static_cast<std::int8_t>(value))));
  };
  const std::size_t lead = std::min(length, k_bytes_per_pixel);
  for (std::size_t i = 0; i < lead; ++i) emit(i, predict<filter>(0, prior[i], 0));
  for (std::size_t i = lead; i < length; ++i) {
    emit(i, predict<filter>(row[i - k_bytes_per_pixel], prior[i], prior[i - k_bytes_per_pixel]));
  }
  return cost;
}

using RowFilter = std::uint64_t (*)(const std::uint8_t*, const std::uint8_t*, std::size_t, std::uint8_t*);
constexpr std::array<RowFilter, k_filter_count> k_row_filters = {
    filter_row<k_none>, filter_row<k_sub>, filter_row<k_up>, filter_row<k_average>, filter_row<k_paeth>};

// A deflate stream that appends its output to a string; ends the stream in its destructor.
class Deflater {
 public:
  Deflater() {
    ok_ = deflateInit2(&stream_, Z_BEST_SPEED, Z_DEFLATED, k_window_bits, k_memory_level, Z_DEFAULT_STRATEGY) == Z_OK;
  }
  ~Deflater() {
    if (ok_) deflateEnd(&stream_);
  }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;

  bool ok() const { return ok_; }

  bool feed(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
      const std::size_t slice = std::min(size, k_max_deflate_input);
      stream_.next_in = const_cast<Bytef*>(data);
      stream_.avail_in = static_cast<uInt>(slice);
      if (!drain(Z_NO_FLUSH)) return false;
      data += slice;
      size -= slice;
    }
    return true;
  }

  bool finish() { return drain(Z_FINISH); }

  const std::string& output() const { return output_; }

 private:
  bool drain(int flush) {
    std::array<Bytef, 64 * 1024> buffer;
    for (;;) {
      stream_.next_out = buffer.data();
      stream_.avail_out = static_cast<uInt>(buffer.size());
      const int status = deflate(&stream_, flush);
      if (status == Z_STREAM_ERROR) return false;
      output_.append(reinterpret_cast<const char*>(buffer.data()), buffer.size() - stream_.avail_out);
      if (flush == Z_FINISH) {
        if (status == Z_STREAM_END) return true;
        if (status != Z_OK && status != Z_BUF_ERROR) return false;
      } else if (stream_.avail_in == 0 && stream_.avail_out != 0) {
        return true;
      }
    }
  }

  z_stream stream_{};
  bool ok_ = false;
  std::string output_;
};

// The zlib stream of the filtered image, or nothing when the compressor fails.
std::optional<std::string> deflate_image(const RgbaImage& image) {
  const std::size_t row_bytes = std::size_t{image.width} * k_bytes_per_pixel;
  std::vector<std::uint8_t> zero_row(row_bytes, 0);
  // One scratch row per filter, each led by its filter-type byte.
  std::array<std::vector<std::uint8_t>, k_filter_count> candidates;
  for (std::size_t f = 0; f < k_filter_count; ++f) {
    candidates[f].assign(row_bytes + 1, static_cast<std::uint8_t>(f));
  }

  Deflater deflater;
  if (!deflater.ok()) return std::nullopt;
  const std::uint8_t* prior = zero_row.data();
  for (std::uint32_t y = 0; y < image.height; ++y) {
    const std::uint8_t* row = image.pixels.data() + std::size_t{y} * row_bytes;
    std::size_t best = 0;
    std::uint64_t best_cost = std::numeric_limits<std::uint64_t>::max();
    for (std::size_t f = 0; f < k_filter_count; ++f) {
      const std::uint64_t cost = k_row_filters[f](row, prior, row_bytes, candidates[f].data() + 1);
      if (cost < best_cost) {
        best_cost = cost;
        best = f;
      }
    }
    if (!deflater.feed(candidates[best].data(), candidates[best].size())) return std::nullopt;
    prior = row;
  }
  if (!deflater.finish()) return std::nullopt;
  return deflater.output();
}

bool has_valid_size(const RgbaImage& image) {
  if (image.width == 0 || image.height == 0) return false;
  if (image.width > k_max_png_side || image.height > k_max_png_side) return false;
  std::size_t pixel_count = 0;
  std::size_t byte_count = 0;
  if (__builtin_mul_overflow(std::size_t{image.width}, std::size_t{image.height}, &pixel_count)) return false;
  if (__builtin_mul_overflow(pixel_count, k_bytes_per_pixel, &byte_count)) return false;
  return image.pixels.size() >= byte_count;
}

}  // namespace

std::optional<std::string> rgba_to_png(const RgbaImage& image) {
  if (!has_valid_size(image)) return std::nullopt;
  std::optional<std::string> compressed = deflate_image(image);
  if (!compressed) return std::nullopt;

  std::string header;
  append_u32(header, image.width);
  append_u32(header, image.height);
  header.push_back(8);  // bits per channel
  header.push_back(6);  // colour type: RGBA
  header.push_back(0);  // compression: deflate
  header.push_back(0);  // filter method: adaptive, five filter types
  header.push_back(0);  // no interlacing

  std::string png;
  png.reserve(k_png_signature.size() + 25 + compressed->size() + 12 + 12);
  png.append(k_png_signature);
  append_chunk(png, "IHDR", header);
  const std::string_view data = *compressed;
  for (std::size_t at = 0; at < data.size(); at += k_max_idat_bytes) {
    append_chunk(png, "IDAT", data.substr(at, k_max_idat_bytes));
  }
  append_chunk(png, "IEND", {});
  return png;
}

std::string png_data_url(std::string_view png_bytes) {
  static constexpr std::string_view k_prefix = "data:image/png;base64,";
  std::string url;
  url.reserve(k_prefix.size() + (png_bytes.size() + 2) / 3 * 4);
  url.append(k_prefix);
  url.append(base::base64_encode(png_bytes));
  return url;
}

}  // namespace tovima::index
