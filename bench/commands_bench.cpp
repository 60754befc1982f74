// Times the "search" command end to end as the main thread runs it on every keystroke:
// the argument object decoded from the page's JSON, the ranking, the icons taken from the
// in-memory cache, and the reply written as the compact JSON the page receives. Without
// usage and with usage as after months of use (kept resolved beside the statistics, as
// the application keeps it between keystrokes).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app_state.h"
#include "app/commands/command_args.h"
#include "app/commands/command_replies.h"
#include "app/commands/sync_commands.h"
#include "sample_catalog.h"
#include "search/catalog.h"

namespace {

using namespace tovima;

constexpr std::array words = {"Visual", "Studio", "Code", "Notepad", "Word", "Excel", "Paint", "Media",
                              "Player", "Remote", "Desktop", "Control", "Panel", "Sound", "Recorder",
                              "Device", "Manager", "Backup", "Chrome", "Firefox", "Terminal", "Editor",
                              "Configurações", "Rede", "Câmera", "Atualização", "Python", "Git", "Bash"};

std::shared_ptr<app::AppState> make_state(std::size_t count, bool with_usage) {
  std::mt19937 rng(2024);
  std::vector<model::Entry> entries;
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    model::Entry entry;
    entry.id = "id" + std::to_string(1000000 + i);
    const std::size_t length = 1 + rng() % 4;
    for (std::size_t w = 0; w < length; ++w) {
      if (w) entry.name += ' ';
      entry.name += words[rng() % words.size()];
    }
    entry.subtitle = "App";
    entry.launch = model::FileLaunch{"C:\\Program Files\\" + entry.name + "\\app.exe", {}, {}};
    entries.push_back(std::move(entry));
  }
  model::Usage usage = with_usage ? bench::sample_usage(entries) : model::Usage{};
  auto state = std::make_shared<app::AppState>(base::Settings{}, search::prepare_search_items(entries),
                                               std::move(usage));
  state->icon_service.set(index::IconService{});
  return state;
}

// The icons of the results in the cache, as after the first keystroke that showed them:
// each a data URL of a typical 32 x 32 PNG's size. (The cache keeps 512 icons, so caching
// the whole catalogue would leave most of them out.)
void cache_icons_of_results(app::AppState& state, const std::string& query, std::optional<std::uint64_t> limit) {
  const auto url = std::make_shared<const std::string>("data:image/png;base64," + std::string(1400, 'A'));
  const index::IconService* service = state.icon_service.get();
  for (const app::SearchItem& item : app::search_command(state, query, limit).items) {
    service->cache->insert(item.id, url);
  }
}

void run_search_command(benchmark::State& bench, const char* payload_text, bool with_usage) {
  const auto state = make_state(10'000, with_usage);
  const std::string command = "search";
  {
    const desktop::CommandPayload payload = nlohmann::json::parse(payload_text);
    const auto args = app::CommandArgs::of(command, payload).value();
    cache_icons_of_results(*state, args.required_text("query").value(), args.optional_unsigned("limit").value());
  }
  std::size_t bytes = 0;
  for (auto _ : bench) {
    const desktop::CommandPayload payload = nlohmann::json::parse(payload_text);
    const auto args = app::CommandArgs::of(command, payload).value();
    const auto query = args.required_text("query").value();
    const auto limit = args.optional_unsigned("limit").value();
    const std::string reply = app::search_response_json(app::search_command(*state, query, limit)).dump();
    bytes = reply.size();
    benchmark::DoNotOptimize(reply.data());
  }
  bench.counters["reply_bytes"] = static_cast<double>(bytes);
}

void BM_SearchCommand(benchmark::State& bench, const char* payload_text) {
  run_search_command(bench, payload_text, false);
}
void BM_SearchCommandWithUsage(benchmark::State& bench, const char* payload_text) {
  run_search_command(bench, payload_text, true);
}

BENCHMARK_CAPTURE(BM_SearchCommand, one_letter, R"({"query":"c","limit":8})")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchCommand, word_prefix, R"({"query":"note","limit":8})")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchCommand, two_words, R"({"query":"vis cod","limit":8})")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchCommand, limit_32, R"({"query":"co","limit":32})")->Unit(benchmark::kMicrosecond);

BENCHMARK_CAPTURE(BM_SearchCommandWithUsage, one_letter, R"({"query":"c","limit":8})")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchCommandWithUsage, word_prefix, R"({"query":"note","limit":8})")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchCommandWithUsage, two_words, R"({"query":"vis cod","limit":8})")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_SearchCommandWithUsage, limit_32, R"({"query":"co","limit":32})")
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
