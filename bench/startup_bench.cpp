// Times start-up up to a searchable catalogue, as `run` does it before the loop starts:
// reading "settings.json", "usage.json" and a 10,000-item "index.bin" from the data folder,
// merging the five lists with every source switched on, preparing the search keys and
// creating AppState. Nothing else of start-up depends on the catalogue's size (goal: under
// 30 ms). The files are written once beforehand; taking the state down again after each
// start is not timed, since a running program keeps it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <unistd.h>

#include "app/startup/startup.h"
#include "base/file_io.h"
#include "base/settings.h"
#include "index/index_file.h"
#include "index/merge.h"
#include "index/usage_file.h"
#include "sample_catalog.h"

namespace {

using tovima::model::Entry;
using tovima::model::FileLaunch;
using tovima::model::ShellLaunch;
using tovima::model::SourceKind;

constexpr std::size_t item_count = 10000;
constexpr std::size_t shares[] = {6000, 1500, 1500, 500, 500};  // per SourceKind
// Every third App Paths entry registers a shortcut's program (same target in other case),
// every fifth Windows tool is the file behind a shortcut (other arguments): both merge.
constexpr std::size_t app_paths_every = 3;
constexpr std::size_t tools_every = 5;
constexpr std::size_t merged_count = shares[2] / app_paths_every + shares[3] / tools_every;

std::string shortcut_folder(std::size_t n) { return "C:\\Program Files\\Contoso\\App" + std::to_string(n); }
std::string shortcut_target(std::size_t n) { return shortcut_folder(n) + "\\app.exe"; }

std::string upper_ascii(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// 10,000 items spread over the five lists as on a well-stocked machine: mostly Start Menu
// shortcuts, some Store apps and App Paths, a few tools and Settings pages; some of them
// the same program seen by two scanners.
tovima::model::Sources ten_thousand_items() {
  tovima::model::Sources sources;
  std::size_t n = 0;
  for (std::size_t k = 0; k < 5; ++k) {
    for (std::size_t i = 0; i < shares[k]; ++i, ++n) {
      Entry e;
      char id[17];
      std::snprintf(id, sizeof id, "%016zx", n * 2654435761u);
      e.id = id;
      e.name = "Contoso Application " + std::to_string(n) + (n % 3 == 0 ? " (x64) Ação" : "");
      e.subtitle = shortcut_folder(n);
      e.source = static_cast<SourceKind>(k);
      const auto kind = static_cast<SourceKind>(k);
      if (kind == SourceKind::StartMenu) {
        e.launch = FileLaunch{shortcut_target(n), "", e.subtitle};
      } else if (kind == SourceKind::AppPaths) {
        if (i % app_paths_every == 0) {
          e.name = "CONTOSOAPP" + std::to_string(i);
          e.launch = FileLaunch{upper_ascii(shortcut_target(i)), "", ""};
        } else {
          e.launch = FileLaunch{shortcut_target(n), "", e.subtitle};
        }
      } else if (kind == SourceKind::System) {
        if (i % tools_every == 0) {
          e.name = "Contoso Tool " + std::to_string(i);
          e.launch = FileLaunch{shortcut_target(i), "/tool", ""};
        } else {
          e.launch = FileLaunch{"C:\\Windows\\System32\\tool" + std::to_string(n) + ".exe", "", ""};
        }
      } else {
        e.launch = ShellLaunch{"shell:AppsFolder\\Contoso.App" + std::to_string(n) + "!App"};
      }
      if (n % 5 == 0) e.aliases = {"contoso " + std::to_string(n)};
      sources[k].push_back(std::move(e));
    }
  }
  return sources;
}

// A data folder holding the three files as after months of use.
class DataFolder {
 public:
  DataFolder()
      : path_(std::filesystem::temp_directory_path() /
              ("tovima-startup-bench-" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(path_);
    const tovima::model::Sources sources = ten_thousand_items();
    const auto merged = tovima::index::merge_sources(sources, {});
    written_ = tovima::base::replace_file(path_ / "index.bin", tovima::index::encode_index(sources, 1700000000)) &&
               tovima::base::replace_file(path_ / "usage.json",
                                          tovima::index::usage_json(tovima::bench::sample_usage(merged))) &&
               tovima::base::replace_file(path_ / "settings.json",
                                          tovima::base::settings_file_text(tovima::base::Settings{}));
  }
  ~DataFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  bool written() const { return written_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool written_ = false;
};

void BM_StartupCatalogue(benchmark::State& state) {
  const DataFolder folder;
  if (!folder.written()) {
    state.SkipWithError("cannot write the data files");
    return;
  }
  std::optional<tovima::app::StartupCapture> started;
  for (auto _ : state) {
    started.emplace(tovima::app::build_startup_state(tovima::app::load_startup_files_from(folder.path())));
    state.PauseTiming();
    if (started->state->catalog.read()->size() != item_count - merged_count) {
      state.SkipWithError("the catalogue is not the merged items");
    }
    started.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartupCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
