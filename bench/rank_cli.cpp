// rank_cli: ranks a catalogue file for one query, to look at scores and timings by hand.
//
//   rank_cli --catalog FILE --query TEXT [--limit N] [--usage FILE] [--now SECONDS] [--repeat K]
//
// FILE is UTF-8 text, one entry per line: identifier, tab, name, then a tab before each
// alias; empty lines are ignored and entries keep file order. --usage reads a "usage.json"
// (empty statistics when it is absent or invalid), --now fixes the clock in seconds since
// 1970. --repeat runs the search K times and reports on standard error how long each
// phase took: reading the files, preparing the catalogue (and resolving the usage for it),
// and the median search.
// Each hit prints as: score, tab, identifier, tab, name, tab, matched positions joined by
// commas (nothing after the last tab when an alias matched).
#include <algorithm>
#include <cstdlib>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "index/usage_file.h"
#include "search/ranking.h"

namespace {

using tovima::model::Entry;

struct Options {
  std::string catalog;
  std::string query;
  bool has_query = false;
  std::size_t limit = 8;
  std::optional<std::string> usage;
  std::optional<std::uint64_t> now;
  std::size_t repeat = 0;
};

const char* const usage_line =
    "usage: rank_cli --catalog FILE --query TEXT [--limit N] [--usage FILE] [--now SECONDS] "
    "[--repeat K]";

int fail(const std::string& message) {
  std::cerr << "rank_cli: " << message << "\n" << usage_line << "\n";
  return 2;
}

template <typename Int>
std::optional<Int> parse_int(std::string_view text) {
  Int value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Fills `out` from the arguments; returns an error text on failure.
std::optional<std::string> parse_options(int argc, char** argv, Options& out) {
  bool has_catalog = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (i + 1 >= argc) return "missing value after " + std::string(flag);
    const std::string_view value = argv[++i];
    if (flag == "--catalog") {
      out.catalog = value;
      has_catalog = true;
    } else if (flag == "--query") {
      out.query = value;
      out.has_query = true;
    } else if (flag == "--limit") {
      const auto n = parse_int<std::size_t>(value);
      if (!n || *n == 0) return "--limit needs a whole number of at least 1";
      out.limit = *n;
    } else if (flag == "--usage") {
      out.usage = value;
    } else if (flag == "--now") {
      out.now = parse_int<std::uint64_t>(value);
      if (!out.now) return "--now needs whole seconds since 1970";
    } else if (flag == "--repeat") {
      const auto n = parse_int<std::size_t>(value);
      if (!n || *n == 0) return "--repeat needs a whole number of at least 1";
      out.repeat = *n;
    } else {
      return "unknown argument " + std::string(flag);
    }
  }
  if (!has_catalog) return std::string("--catalog is required");
  if (!out.has_query) return std::string("--query is required");
  return std::nullopt;
}

// The whole file in one read.
std::optional<std::string> read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  if (!file) return std::nullopt;
  const std::streamoff size = file.tellg();
  if (size < 0) return std::nullopt;
  std::string text(static_cast<std::size_t>(size), '\0');
  file.seekg(0);
  if (!file.read(text.data(), size)) return std::nullopt;
  return text;
}

// The line at the start of `rest` (without its '\n'), which is then dropped from `rest`.
std::string_view take_line(std::string_view& rest) {
  const auto at = rest.find('\n');
  const std::string_view line = rest.substr(0, at);
  rest.remove_prefix(at == std::string_view::npos ? rest.size() : at + 1);
  return line;
}

// The lines of the file that hold an entry (not empty once a trailing '\r' is dropped).
bool holds_entry(std::string_view line) {
  return !line.empty() && line != "\r";
}

// Parses the entry lines of `text` into consecutive elements of `out`, whose first line
// is line number `first_line` of the file; returns an error text on failure.
std::optional<std::string> parse_lines(std::string_view text, std::size_t first_line,
                                       Entry* out, const std::string& path) {
  for (std::size_t line_number = first_line; !text.empty(); ++line_number) {
    std::string_view line = take_line(text);
    if (!holds_entry(line)) continue;
    if (line.back() == '\r') line.remove_suffix(1);
    if (line.find('\t') == std::string_view::npos) {
      return path + ":" + std::to_string(line_number) + ": expected identifier, tab, name";
    }
    Entry& entry = *out++;
    for (std::size_t field = 0;; ++field) {
      const auto tab = line.find('\t');
      const std::string_view value = line.substr(0, tab);
      if (field == 0) {
        entry.id = value;
      } else if (field == 1) {
        entry.name = value;
      } else {
        entry.aliases.emplace_back(value);
      }
      if (tab == std::string_view::npos) break;
      line.remove_prefix(tab + 1);
    }
  }
  return std::nullopt;
}

// A run of whole lines of the file.
struct LineRun {
  std::string_view text;
  std::size_t first_line = 1;  // line number of its first line in the file
  std::size_t first_entry = 0;
};

// Cuts the text into `count` runs at line ends and counts the entries before each.
std::vector<LineRun> cut_into_runs(std::string_view text, std::size_t count,
                                   std::size_t& entries) {
  std::vector<LineRun> runs;
  std::size_t start = 0;
  std::size_t line = 1;
  entries = 0;
  for (std::size_t r = 0; r < count && start < text.size(); ++r) {
    std::size_t end = r + 1 == count ? text.size() : text.size() * (r + 1) / count;
    end = std::max(end, start);
    const auto newline = text.find('\n', end);
    end = newline == std::string_view::npos ? text.size() : newline + 1;
    LineRun run{text.substr(start, end - start), line, entries};
    for (std::string_view rest = run.text; !rest.empty();) {
      entries += holds_entry(take_line(rest)) ? 1 : 0;
      ++line;
    }
    runs.push_back(run);
    start = end;
  }
  return runs;
}

// Reads the catalogue file, parsing a large one on several threads; returns an error text
// on failure.
std::optional<std::string> read_catalog(const std::string& path, std::vector<Entry>& entries) {
  const std::optional<std::string> text = read_file(path);
  if (!text) return "cannot open " + path;
  constexpr std::size_t bytes_per_thread = 1 << 20;
  const std::size_t threads = std::clamp<std::size_t>(
      text->size() / bytes_per_thread, 1, std::max(1u, std::thread::hardware_concurrency()));
  std::size_t count = 0;
  const std::vector<LineRun> runs = cut_into_runs(*text, threads, count);
  entries.resize(count);
  std::vector<std::optional<std::string>> errors(runs.size());
  {
    std::vector<std::jthread> workers;
    for (std::size_t r = 0; r < runs.size(); ++r) {
      workers.emplace_back([&, r] {
        try {
          errors[r] = parse_lines(runs[r].text, runs[r].first_line,
                                  entries.data() + runs[r].first_entry, path);
        } catch (const std::exception& e) {
          errors[r] = path + ": " + e.what();
        }
      });
    }
  }  // the workers are joined here
  for (auto& error : errors) {
    if (error) return error;
  }
  return std::nullopt;
}

double millis_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace

int main(int argc, char** argv) {
  using Clock = std::chrono::steady_clock;
  Options options;
  if (auto error = parse_options(argc, argv, options)) return fail(*error);

  const auto read_start = Clock::now();
  std::vector<Entry> entries;
  if (auto error = read_catalog(options.catalog, entries)) return fail(*error);
  tovima::search::LearnedUsage usage(options.usage ? tovima::index::load_usage_from(*options.usage)
                                                   : tovima::model::Usage{});
  const double read_ms = millis_since(read_start);
  const std::uint64_t now = options.now.value_or(tovima::base::unix_seconds_now());

  const auto prepare_start = Clock::now();
  const tovima::search::Catalog catalog = tovima::search::prepare_search_items(std::move(entries));
  const double prepare_ms = millis_since(prepare_start);
  // Resolved once, as the application keeps it beside the usage statistics.
  const auto resolve_start = Clock::now();
  usage.resolve_for(catalog);
  const double resolve_ms = millis_since(resolve_start);

  auto hits = tovima::search::search_catalog(catalog, options.query, options.limit, usage, now);

  if (options.repeat > 0) {
    std::vector<double> micros;
    micros.reserve(options.repeat);
    for (std::size_t r = 0; r < options.repeat; ++r) {
      const auto start = Clock::now();
      hits = tovima::search::search_catalog(catalog, options.query, options.limit, usage, now);
      micros.push_back(millis_since(start) * 1000.0);
    }
    std::sort(micros.begin(), micros.end());
    const std::size_t mid = micros.size() / 2;
    const double median =
        micros.size() % 2 ? micros[mid] : (micros[mid - 1] + micros[mid]) / 2.0;
    std::fprintf(stderr,
                 "read %.2f ms, prepare %.2f ms, resolve usage %.2f ms, median search %.2f us "
                 "over %zu runs, %zu entries\n",
                 read_ms, prepare_ms, resolve_ms, median, micros.size(), catalog.size());
  }

  std::string out;
  for (const auto& hit : hits) {
    const Entry& entry = catalog.entries[hit.index];
    out += std::to_string(hit.score) + '\t' + entry.id + '\t' + entry.name + '\t';
    for (std::size_t k = 0; k < hit.matches.size(); ++k) {
      if (k > 0) out += ',';
      out += std::to_string(hit.matches[k]);
    }
    out += '\n';
  }
  std::cout << out << std::flush;
  // The process ends here: leave the catalogue to the system instead of freeing its
  // hundred thousand strings one by one, which would only add to the measured time.
  std::_Exit(std::cout.good() ? 0 : 1);
}
