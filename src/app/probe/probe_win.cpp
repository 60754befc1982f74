// The probe against the real machine: the full scan, the shell's icons inside a COM
// apartment of the main thread, the real data folder, the report on standard output.
#include "app/probe/probe.h"

#include "base/data_dir.h"
#include "base/language.h"
#include "index/full_scan.h"
#include "index/icon_extract.h"
#include "sys/com.h"
#include "sys/handle_output.h"

namespace tovima::app {
namespace {

class ShellIcons : public ProbeIcons {
 public:
  std::optional<std::string> extract_item_icon(std::string_view source) override {
    return index::extract_item_icon(source);
  }

 private:
  sys::ComApartment apartment_;  // closed (when it opened) with the session
};

class MachineProbeHost : public ProbeHost {
 public:
  model::Sources scan_all_sources() override { return index::scan_all_sources(base::Language::Auto); }
  std::unique_ptr<ProbeIcons> open_icons() override { return std::make_unique<ShellIcons>(); }
  std::filesystem::path data_dir() override { return base::data_dir(); }
};

}  // namespace

std::unique_ptr<ProbeHost> machine_probe_host() { return std::make_unique<MachineProbeHost>(); }

void run_probe(const std::vector<std::string>& arguments) {
  MachineProbeHost host;
  sys::StdOutput output;
  write_probe_report(probe_query(arguments), host, output.stream());
}

}  // namespace tovima::app
