// Times start-up up to a searchable catalogue: reading a 10,000-item "index.bin", merging
// its five lists with every source switched on, and preparing the search keys. Nothing
// else of start-up depends on the catalogue's size (goal: under 30 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "base/file_io.h"
#include "index/index_file.h"
#include "index/merge.h"
#include "search/prepared.h"

namespace {

using tovima::model::Entry;
using tovima::model::SourceKind;

constexpr std::size_t item_count = 10000;

// 10,000 distinct items spread over the five lists as on a well-stocked machine: mostly
// Start Menu shortcuts, some Store apps and App Paths, a few tools and Settings pages.
tovima::model::Sources ten_thousand_items() {
  tovima::model::Sources sources;
  const std::size_t shares[] = {6000, 1500, 1500, 500, 500};
  std::size_t n = 0;
  for (std::size_t k = 0; k < 5; ++k) {
    for (std::size_t i = 0; i < shares[k]; ++i, ++n) {
      Entry e;
      char id[17];
      std::snprintf(id, sizeof id, "%016zx", n * 2654435761u);
      e.id = id;
      e.name = "Contoso Application " + std::to_string(n) + (n % 3 == 0 ? " (x64) Ação" : "");
      e.subtitle = "C:\\Program Files\\Contoso\\App" + std::to_string(n);
      e.source = static_cast<SourceKind>(k);
      if (k == 0 || k == 2) {
        e.launch = tovima::model::FileLaunch{e.subtitle + "\\app.exe", "", e.subtitle};
      } else {
        e.launch = tovima::model::ShellLaunch{"shell:AppsFolder\\Contoso.App" + std::to_string(n) + "!App"};
      }
      if (n % 5 == 0) e.aliases = {"contoso " + std::to_string(n)};
      sources[k].push_back(std::move(e));
    }
  }
  return sources;
}

void BM_StartupCatalogue(benchmark::State& state) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("tovima-startup-bench-" + std::to_string(::getpid()) + ".bin");
  if (!tovima::base::replace_file(file, tovima::index::encode_index(ten_thousand_items(), 1700000000))) {
    state.SkipWithError("cannot write the index file");
    return;
  }
  for (auto _ : state) {
    tovima::model::Sources sources = tovima::index::load_index_from(file);
    tovima::search::Catalog catalog =
        tovima::search::prepare_search_items(tovima::index::merge_sources(sources, {}));
    if (catalog.size() != item_count) state.SkipWithError("the catalogue lost items");
    benchmark::DoNotOptimize(catalog);
  }
  std::filesystem::remove(file);
}
BENCHMARK(BM_StartupCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
