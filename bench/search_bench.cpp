// Times the per-keystroke search and the catalogue preparation on synthetic catalogues
// shaped like real ones (bench/sample_catalog.h), at 10,000 and 100,000 items, without
// usage and with usage as after months of use. The usage is resolved once beforehand, as
// the application keeps it resolved beside the statistics (search/learned_usage.h).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/entry.h"
#include "model/usage.h"
#include "sample_catalog.h"
#include "search/ranking.h"

namespace {

using tovima::search::Catalog;

// Catalogues are built once per size and shared by the benchmarks.
const Catalog& catalog_of(std::size_t items) {
  static std::map<std::size_t, std::unique_ptr<Catalog>> built;
  auto& slot = built[items];
  if (!slot) {
    slot = std::make_unique<Catalog>(
        tovima::search::prepare_search_items(tovima::bench::sample_catalog(items)));
  }
  return *slot;
}

void run_search(benchmark::State& state, const char* query, bool with_usage) {
  const Catalog& catalog = catalog_of(static_cast<std::size_t>(state.range(0)));
  tovima::search::LearnedUsage usage(with_usage ? tovima::bench::sample_usage(catalog.entries)
                                                : tovima::model::Usage{});
  usage.resolve_for(catalog);
  std::size_t hits = 0;
  for (auto _ : state) {
    auto result = tovima::search::search_catalog(catalog, query, 8, usage, 1'700'000'000);
    hits = result.size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["hits"] = static_cast<double>(hits);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

// One letter and two letters match almost every item; "zz" only a few.
void BM_Search1Letter(benchmark::State& s) { run_search(s, "a", false); }
void BM_Search1LetterWithUsage(benchmark::State& s) { run_search(s, "a", true); }
void BM_Search2Letters(benchmark::State& s) { run_search(s, "co", false); }
void BM_Search2LettersWithUsage(benchmark::State& s) { run_search(s, "co", true); }
void BM_Search3Letters(benchmark::State& s) { run_search(s, "vsc", false); }
void BM_Search3LettersWithUsage(benchmark::State& s) { run_search(s, "vsc", true); }
void BM_Search4Letters(benchmark::State& s) { run_search(s, "code", false); }
void BM_Search4LettersWithUsage(benchmark::State& s) { run_search(s, "code", true); }
void BM_Search8Letters(benchmark::State& s) { run_search(s, "visualst", false); }
void BM_Search8LettersWithUsage(benchmark::State& s) { run_search(s, "visualst", true); }
void BM_SearchFewHits(benchmark::State& s) { run_search(s, "zz", false); }
void BM_SearchFewHitsWithUsage(benchmark::State& s) { run_search(s, "zz", true); }

// Resolving the usage for a catalogue: once per launch or catalogue swap, not per keystroke.
void BM_ResolveUsage(benchmark::State& state) {
  const Catalog& catalog = catalog_of(static_cast<std::size_t>(state.range(0)));
  const tovima::model::Usage usage = tovima::bench::sample_usage(catalog.entries);
  for (auto _ : state) {
    tovima::search::UsageIndex index;
    index.refresh(catalog, usage);
    benchmark::DoNotOptimize(index);
  }
}

void BM_PrepareSearchItems(benchmark::State& state) {
  const auto entries = tovima::bench::sample_catalog(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto copy = entries;
    state.ResumeTiming();
    auto catalog = tovima::search::prepare_search_items(std::move(copy));
    benchmark::DoNotOptimize(catalog);
    state.PauseTiming();
    catalog = {};  // freeing is not part of preparing
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

#define SEARCH_SIZES ->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_Search1Letter) SEARCH_SIZES;
BENCHMARK(BM_Search1LetterWithUsage) SEARCH_SIZES;
BENCHMARK(BM_Search2Letters) SEARCH_SIZES;
BENCHMARK(BM_Search2LettersWithUsage) SEARCH_SIZES;
BENCHMARK(BM_Search3Letters) SEARCH_SIZES;
BENCHMARK(BM_Search3LettersWithUsage) SEARCH_SIZES;
BENCHMARK(BM_Search4Letters) SEARCH_SIZES;
BENCHMARK(BM_Search4LettersWithUsage) SEARCH_SIZES;
BENCHMARK(BM_Search8Letters) SEARCH_SIZES;
BENCHMARK(BM_Search8LettersWithUsage) SEARCH_SIZES;
BENCHMARK(BM_SearchFewHits) SEARCH_SIZES;
BENCHMARK(BM_SearchFewHitsWithUsage) SEARCH_SIZES;
BENCHMARK(BM_ResolveUsage) SEARCH_SIZES;
BENCHMARK(BM_PrepareSearchItems) SEARCH_SIZES;

}  // namespace

BENCHMARK_MAIN();
