#include "base/brotli.h"

#include <brotli/decode.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace tovima::base {
namespace {

struct DecoderDeleter {
  void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};
using Decoder = std::unique_ptr<BrotliDecoderState, DecoderDeleter>;

// The output grows as the stream produces it, so a declared size that is far too large
// costs nothing until the stream really delivers that much.
constexpr std::size_t first_output_size = 64 * 1024;

}  // namespace

Result<std::string, BrotliError> brotli_decode(std::span<const std::uint8_t> stream, std::size_t declared_size) {
  const Decoder decoder(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr));
  if (!decoder) return fail(BrotliError::Corrupt);

  // One byte of room beyond the declared size: a stream that fills it is too long, and the
  // decoder never gets to write further than that.
  const std::size_t limit = declared_size == std::numeric_limits<std::size_t>::max()
                                ? declared_size
                                : declared_size + 1;
  std::string out;
  std::size_t produced = 0;
  const std::uint8_t* next_in = stream.data();
  std::size_t available_in = stream.size();
  for (;;) {
    if (produced == out.size()) {
      if (out.size() == limit) return fail(BrotliError::LongerThanDeclared);
      out.resize(std::min(limit, std::max(first_output_size, out.size() * 2)));
    }
    auto* next_out = reinterpret_cast<std::uint8_t*>(out.data()) + produced;
    std::size_t available_out = out.size() - produced;
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(
        decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    produced = out.size() - available_out;
    switch (result) {
      case BROTLI_DECODER_RESULT_NEEDS_MORE_OUTPUT:
        continue;
      case BROTLI_DECODER_RESULT_SUCCESS:
        if (produced > declared_size) return fail(BrotliError::LongerThanDeclared);
        if (available_in != 0) return fail(BrotliError::TrailingBytes);
        if (produced < declared_size) return fail(BrotliError::ShorterThanDeclared);
        out.resize(declared_size);
        return out;
      case BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT:
        return fail(produced > declared_size ? BrotliError::LongerThanDeclared : BrotliError::Truncated);
      case BROTLI_DECODER_RESULT_ERROR:
        return fail(BrotliError::Corrupt);
    }
    return fail(BrotliError::Corrupt);
  }
}

}  // namespace tovima::base
