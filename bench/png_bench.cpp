// Icon encoding cost: what an icon worker spends turning one extracted icon into the PNG
// data URL the pages receive, at the shell's usual sizes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <string>

#include "index/icon_png.h"

namespace {

using tovima::index::RgbaImage;

// An anti-aliased round badge with a gradient on a transparent background, like the
// icons the shell gives: large flat and transparent areas, smooth edges.
RgbaImage icon_like(std::uint32_t size) {
  RgbaImage image{size, size, {}};
  image.pixels.reserve(std::size_t{size} * size * 4);
  const int s = static_cast<int>(size);
  for (int y = 0; y < s; ++y) {
    for (int x = 0; x < s; ++x) {
      const int dx = 2 * x - s, dy = 2 * y - s;
      const int inside = s * s - dx * dx - dy * dy;
      const int alpha = inside <= 0 ? 0 : inside > 4 * s ? 255 : inside * 255 / (4 * s);
      image.pixels.push_back(static_cast<std::uint8_t>(0x20 + x * 160 / s));
      image.pixels.push_back(static_cast<std::uint8_t>(0x80 + y * 100 / s));
      image.pixels.push_back(0xc0);
      image.pixels.push_back(static_cast<std::uint8_t>(alpha));
    }
  }
  return image;
}

void BM_RgbaToPng(benchmark::State& state) {
  const RgbaImage image = icon_like(static_cast<std::uint32_t>(state.range(0)));
  std::size_t png_bytes = 0;
  for (auto _ : state) {
    std::optional<std::string> png = tovima::index::rgba_to_png(image);
    png_bytes = png ? png->size() : 0;
    benchmark::DoNotOptimize(png);
  }
  state.counters["png_bytes"] = static_cast<double>(png_bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(image.pixels.size()));
}
BENCHMARK(BM_RgbaToPng)->Arg(64)->Arg(256);

void BM_PngDataUrl(benchmark::State& state) {
  const std::string png = tovima::index::rgba_to_png(icon_like(static_cast<std::uint32_t>(state.range(0)))).value();
  for (auto _ : state) {
    std::string url = tovima::index::png_data_url(png);
    benchmark::DoNotOptimize(url);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(png.size()));
}
BENCHMARK(BM_PngDataUrl)->Arg(64)->Arg(256);

}  // namespace

BENCHMARK_MAIN();
