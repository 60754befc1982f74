// Times the per-keystroke search and the catalogue preparation on a synthetic catalogue
// shaped like a real one: Start Menu programs with vendor prefixes, versions and helper
// shortcuts, Windows tools, and Portuguese Settings pages with aliases.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "model/entry.h"
#include "model/usage.h"
#include "search/fold.h"
#include "search/ranking.h"

namespace {

using tovima::model::Entry;

constexpr std::array vendors = {
    "Microsoft", "Adobe",    "Google", "Mozilla", "JetBrains", "Autodesk", "Oracle",
    "Intel",     "NVIDIA",   "Steam",  "Epic Games", "Logitech", "HP",     "Dell",
    "Lenovo",    "Corsair",  "Realtek", "VideoLAN", "Python 3.12", "Git",   "Docker",
    "VMware",    "Zoom",     "Spotify", "Discord", "Dropbox",  "WinRAR",  "Audacity",
};
constexpr std::array products = {
    "Visual Studio Code", "Word", "Excel", "PowerPoint", "Outlook", "OneNote", "Teams",
    "Acrobat Reader DC", "Photoshop 2024", "Illustrator", "Chrome", "Firefox",
    "IntelliJ IDEA Community Edition", "PyCharm", "AutoCAD", "VirtualBox", "Control Center",
    "Update Assistant", "Command Prompt", "Developer PowerShell for VS 2022", "Media Player",
    "Remote Desktop Connection", "Device Manager", "Sound Recorder", "Backup and Restore",
    "GeForce Experience", "Driver Booster", "Workstation Player", "Desktop", "Bash",
    "Setup Wizard", "Performance Monitor", "Audio Console", "Camera", "Paint 3D",
};
constexpr std::array suffixes = {
    "", "", "", "", " (x64)", " Uninstall", " Help", " Documentation", " Release Notes",
    " Readme", " Tools", " Settings", " 2.4.1", " Beta", " Portable",
};
constexpr std::array settings_pages = {
    "Configurações de Bluetooth", "Configurações de Rede e Internet", "Personalização",
    "Gerenciador de Tarefas", "Opções de Energia", "Atualização e Segurança",
    "Privacidade da Câmera", "Área de Transferência", "Notificações e Ações", "Contas de Email",
};
constexpr std::array aliases = {
    "bluetooth", "wifi", "network", "task manager", "taskmgr", "power", "update", "camera",
    "clipboard", "notifications", "email", "display", "sound", "control panel",
};

std::vector<Entry> make_catalog(std::size_t count) {
  std::mt19937 rng(12345);
  const auto pick = [&rng](const auto& list) { return std::string(list[rng() % list.size()]); };
  std::vector<Entry> entries;
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    Entry e;
    e.id = std::to_string(0x1000000000000000ULL + i * 7919);
    if (i % 10 == 0) {
      e.name = pick(settings_pages);
      const std::size_t n = 1 + rng() % 3;
      for (std::size_t k = 0; k < n; ++k) e.aliases.push_back(pick(aliases));
    } else {
      e.name = (rng() % 4 == 0 ? "" : pick(vendors) + " ") + pick(products) + pick(suffixes);
      if (rng() % 20 == 0) e.aliases.push_back(pick(aliases));
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

// Usage as after months of use: launch counts for a third of the items and 300 stored queries.
tovima::model::Usage make_usage(const std::vector<Entry>& entries) {
  std::mt19937 rng(777);
  tovima::model::Usage usage;
  for (std::size_t i = 0; i < entries.size(); i += 3) {
    usage.items[entries[i].id] = {1 + static_cast<std::uint32_t>(rng() % 40),
                                  1'700'000'000 - rng() % 10'000'000};
  }
  for (std::size_t q = 0; q < 300; ++q) {
    const Entry& e = entries[rng() % entries.size()];
    const std::u32string folded = tovima::search::normalize_text(e.name);
    const std::size_t len = 1 + rng() % std::min<std::size_t>(6, std::max<std::size_t>(folded.size(), 1));
    auto& counts = usage.queries[tovima::search::chars_to_string(folded.substr(0, len))];
    counts[e.id] += 1 + static_cast<std::uint32_t>(rng() % 5);
  }
  return usage;
}

void run_search(benchmark::State& state, const char* query, bool with_usage) {
  const auto catalog =
      tovima::search::prepare_search_items(make_catalog(static_cast<std::size_t>(state.range(0))));
  const tovima::model::Usage usage = with_usage ? make_usage(catalog.entries) : tovima::model::Usage{};
  std::size_t hits = 0;
  for (auto _ : state) {
    auto result = tovima::search::search_catalog(catalog, query, 8, usage, 1'700'000'000);
    hits = result.size();
    benchmark::DoNotOptimize(result);
  }
  state.counters["hits"] = static_cast<double>(hits);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Search1Letter(benchmark::State& state) { run_search(state, "c", false); }
void BM_Search3Letters(benchmark::State& state) { run_search(state, "vsc", false); }
void BM_Search8Letters(benchmark::State& state) { run_search(state, "visualst", false); }
void BM_Search3LettersNoHit(benchmark::State& state) { run_search(state, "qzj", false); }
void BM_Search1LetterWithUsage(benchmark::State& state) { run_search(state, "c", true); }
void BM_Search3LettersWithUsage(benchmark::State& state) { run_search(state, "con", true); }

void BM_PrepareSearchItems(benchmark::State& state) {
  const auto entries = make_catalog(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    auto copy = entries;
    state.ResumeTiming();
    auto catalog = tovima::search::prepare_search_items(std::move(copy));
    benchmark::DoNotOptimize(catalog);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_Search1Letter)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search3Letters)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search8Letters)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search3LettersNoHit)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search1LetterWithUsage)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Search3LettersWithUsage)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PrepareSearchItems)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
