/*
 * Writes a plain-text report on how scanning, merging, searching and icon extraction behave, with
 * the system reached through ProbeHost. write_probe_report times the scan and the merge, lists the
 * entries matching the query if there is one, then turns the merged list into a search catalog.
 * The sample searches and the icon test both run on that catalog. Every line goes through emit, so
 * the output grows step by step.
 */
#include "app/probe/probe.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <system_error>

#include "app/probe/probe_format.h"
#include "base/settings.h"
#include "index/merge.h"
#include "search/catalog.h"
#include "search/ranking.h"
#include "search/unicode.h"

namespace tovima::app {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::array<const char*, 5> k_sample_queries = {"chr", "gerenc tar", "code", "config", "explor"};
constexpr std::size_t k_sample_limit = 8;
constexpr std::size_t k_sample_names_shown = 3;
constexpr std::size_t k_icon_test_count = 20;
constexpr const char* k_separator = "--------------------------------";

// The cast drops fractions: 1999 microseconds count as 1 millisecond. The steady clock never runs
// backwards, so the conversion to unsigned cannot wrap.
template <typename Unit>
std::uint64_t elapsed(Clock::time_point start) {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<Unit>(Clock::now() - start).count());
}

// Every line reaches the output as soon as it is made, so a report cut short by a crash
// still shows how far the probe got.
void emit(std::ostream& out, const std::string& line) {
  out << line << '\n';
  out.flush();
}

// The caller must have lowercased the query already; only the text is lowercased here. An empty
// query is found in every text, so it lists all entries.
bool contains(const std::string& text, const std::string& lowered_query) {
  return search::lowercase_text(text).find(lowered_query) != std::string::npos;
}

// The query is sought as one unbroken piece, unlike a word-by-word search: "gerenc tar" does not
// match the name "Gerenciador de Tarefas", while "tarefas" does.
bool matches_query(const model::Entry& entry, const std::string& lowered_query) {
  if (contains(entry.name, lowered_query) || contains(launch_target(entry.launch), lowered_query)) return true;
  return std::any_of(entry.aliases.begin(), entry.aliases.end(),
                     [&](const std::string& alias) { return contains(alias, lowered_query); });
}

// Goes through UTF-8 because path.string() on Windows converts to the narrow code page, which can
// lose characters. The bytes are copied over since char8_t and char are distinct types.
std::string path_text(const std::filesystem::path& path) {
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
}

// "{n} bytes -> {file}" once the icon is saved under "probe" (a failed save is not
// reported), "FALHOU" when the shell gave no icon.
std::string listed_icon(const model::Entry& entry, ProbeIcons& icons, ProbeHost& host) {
  const std::optional<std::string> png = icons.extract_item_icon(launch_target(entry.launch));
  if (!png) return "FALHOU";
  // Asked for after the extraction has succeeded, so an entry without an icon does not touch the
  // data folder.
  const std::filesystem::path folder = host.data_dir() / "probe";
  // Passing an error code keeps create_directories from throwing for a folder it cannot make; the
  // report then simply goes on.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  // The entry's id names the file, so a later run replaces the icon it saved before for the same
  // id.
  const std::filesystem::path file = folder / (entry.id + ".png");
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(png->data(), static_cast<std::streamsize>(png->size()));
  // The size is that of the extracted image in memory, not a count of bytes that reached the disk.
  return std::to_string(png->size()) + " bytes -> " + path_text(file);
}

void list_matches(const std::vector<model::Entry>& entries, const std::string& query, ProbeHost& host,
                  std::ostream& out) {
  const std::string lowered = search::lowercase_text(query);
  emit(out, k_separator);
  // Opened once for the whole listing and released when the function returns, before the searches
  // and the icon test, which opens its own.
  const std::unique_ptr<ProbeIcons> icons = host.open_icons();
  for (const model::Entry& entry : entries) {
    if (!matches_query(entry, lowered)) continue;
    const std::string icon = listed_icon(entry, *icons, host);
    emit(out, std::string(source_kind_name(entry.source)) + " " + quoted_text(entry.name));
    emit(out, "    launch  " + launch_text(entry.launch));
    emit(out, "    aliases " + quoted_list(entry.aliases));
    emit(out, "    icone   " + icon);
  }
}

void run_sample_searches(const search::Catalog& catalog, std::ostream& out) {
  // A default-constructed record stands in for the user's learned choices, so these do not
  // influence the sample results.
  search::LearnedUsage no_usage;
  for (const char* query : k_sample_queries) {
    const Clock::time_point start = Clock::now();
    const std::vector<search::SearchHit> hits = search::search_catalog(catalog, query, k_sample_limit, no_usage);
    // Read before the names are collected, so the figure covers the search alone.
    const std::uint64_t micros = elapsed<std::chrono::microseconds>(start);
    std::vector<std::string> names;
    // Up to eight hits are requested but at most three are named: eight hits print three names,
    // two hits print two.
    for (std::size_t i = 0; i < hits.size() && i < k_sample_names_shown; ++i) {
      // A hit holds an index, not an entry, so it has meaning only for the catalog that was
      // searched.
      names.push_back(catalog.entries[hits[i].index].name);
    }
    emit(out, sample_search_line(query, micros, names));
  }
}

void run_icon_test(const std::vector<model::Entry>& entries, ProbeHost& host, std::ostream& out) {
  const Clock::time_point start = Clock::now();
  std::size_t icon_count = 0;
  std::uint64_t byte_total = 0;
  {
    // The inner block destroys the icon source before the clock is read, so the time includes
    // opening it, extracting and closing it.
    const std::unique_ptr<ProbeIcons> icons = host.open_icons();
    // With 12 entries the loop stops at 12 instead of reading past the end.
    const std::size_t tested = std::min(entries.size(), k_icon_test_count);
    for (std::size_t i = 0; i < tested; ++i) {
      if (const std::optional<std::string> png = icons->extract_item_icon(launch_target(entries[i].launch))) {
        ++icon_count;
        byte_total += png->size();
      }
    }
  }
  const std::uint64_t millis = elapsed<std::chrono::milliseconds>(start);
  emit(out, "ícones       : " + std::to_string(icon_count) + "/" + std::to_string(k_icon_test_count) + " em " +
                std::to_string(millis) + "ms (" + std::to_string(byte_total) + " bytes no total)");
}

}  // namespace

// "--probe chr" gives "chr", and a trailing "--probe" gives nothing. The following argument is
// taken whatever it looks like, even another option.
std::optional<std::string> probe_query(const std::vector<std::string>& arguments) {
  const auto probe = std::find(arguments.begin(), arguments.end(), "--probe");
  if (probe == arguments.end() || std::next(probe) == arguments.end()) return std::nullopt;
  return *std::next(probe);
}

void write_probe_report(const std::optional<std::string>& query, ProbeHost& host, std::ostream& out) {
  Clock::time_point start = Clock::now();
  const model::Sources sources = host.scan_all_sources();
  const std::uint64_t scan_ms = elapsed<std::chrono::milliseconds>(start);

  start = Clock::now();
  // Default toggles are used, so the source choices saved in the user's settings have no effect on
  // the report.
  std::vector<model::Entry> merged = index::merge_sources(sources, base::SourceToggles{});
  const std::uint64_t merge_ms = elapsed<std::chrono::milliseconds>(start);

  // Counts the raw lists before merging, so the figures need not add up to the final total.
  // Settings pages are not given a line.
  const auto count = [&](model::SourceKind kind) { return std::to_string(model::list_of(sources, kind).size()); };
  emit(out, "Menu Iniciar : " + count(model::SourceKind::StartMenu));
  emit(out, "Loja         : " + count(model::SourceKind::Store));
  emit(out, "App Paths    : " + count(model::SourceKind::AppPaths));
  emit(out, "Sistema      : " + count(model::SourceKind::System));
  emit(out, k_separator);
  emit(out, "Índice final : " + std::to_string(merged.size()) + " itens");
  emit(out, "Varredura    : " + std::to_string(scan_ms) + "ms  (merge " + std::to_string(merge_ms) + "ms)");

  // Must come before the catalog is prepared, because that step moves the merged list away.
  if (query) list_matches(merged, *query, host, out);

  const search::Catalog catalog = search::prepare_search_items(std::move(merged));
  run_sample_searches(catalog, out);
  run_icon_test(catalog.entries, host, out);
}

}  // namespace tovima::app
