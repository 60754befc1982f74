// The diagnostic probe ("--probe"): scans every source once in the foreground, merges,
// lists the items that match an optional query with their icons, runs five sample searches
// and an icon test, and writes a plain-text report. Main thread only; starts no thread and
// reads or writes none of the program's data files (icons of the listing go to "probe").
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "model/entry.h"

namespace tovima::app {

// Icon extraction for a stretch of the report; on Windows it holds the thread's COM
// apartment open until it is destroyed.
class ProbeIcons {
 public:
  virtual ~ProbeIcons() = default;
  virtual std::optional<std::string> extract_item_icon(std::string_view source) = 0;
};

// What the probe takes from the system, so the report can also be written against a
// made-up machine.
class ProbeHost {
 public:
  virtual ~ProbeHost() = default;
  // The five raw lists, scanned with the language setting "auto".
  virtual model::Sources scan_all_sources() = 0;
  virtual std::unique_ptr<ProbeIcons> open_icons() = 0;
  // The data folder, created when missing; asked only when an icon file is to be written.
  virtual std::filesystem::path data_dir() = 0;
};

// The query given to the probe: the argument right after the first "--probe", if any.
std::optional<std::string> probe_query(const std::vector<std::string>& arguments);

// Writes the whole report to `out`, flushing after every line.
void write_probe_report(const std::optional<std::string>& query, ProbeHost& host, std::ostream& out);

// The real machine: the full scan, the shell's icons, the real data folder. Windows build only.
std::unique_ptr<ProbeHost> machine_probe_host();

// The probe of the real machine, reported on standard output. Windows build only.
void run_probe(const std::vector<std::string>& arguments);

}  // namespace tovima::app
