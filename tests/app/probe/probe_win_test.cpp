// The probe against the Wine machine itself: the real scan, merge, search and shell icons,
// with only the data folder moved to a temporary one.
#include "app/probe/probe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "index/png_reader.h"
#include "support/temp_dir.h"

namespace tovima::app {
namespace {

// Forwards the scan and the icon sessions to the host it owns and answers data_dir itself, so the
// icon files of the listing land in the temporary folder and not in the user's own data.
class MachineWithTempData : public ProbeHost {
 public:
  model::Sources scan_all_sources() override { return machine_->scan_all_sources(); }
  std::unique_ptr<ProbeIcons> open_icons() override { return machine_->open_icons(); }
  std::filesystem::path data_dir() override { return folder.path(); }

  test_support::TempDir folder;

 private:
  std::unique_ptr<ProbeHost> machine_ = machine_probe_host();
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(ProbeOnWine, ListsNotepadWithItsSavedIcon) {
  MachineWithTempData host;
  std::ostringstream out;
  write_probe_report("NOTEPAD", host, out);
  const std::vector<std::string> lines = lines_of(out.str());

  // 8 lines up to the separator, 4 for one listed entry, 6 for the searches and the icon test. It
  // is a minimum, since the machine may hold more entries that match.
  ASSERT_GE(lines.size(), 8u + 4u + 6u);
  const char* labels[] = {"Menu Iniciar : ", "Loja         : ", "App Paths    : ", "Sistema      : "};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_TRUE(std::regex_match(lines[i], std::regex(std::string(labels[i]) + "\\d+")));
  EXPECT_TRUE(std::regex_match(lines[5], std::regex("Índice final : [1-9]\\d* itens"))) << lines[5];
  EXPECT_TRUE(std::regex_match(lines[6], std::regex(R"(Varredura    : \d+ms  \(merge \d+ms\))"))) << lines[6];
  EXPECT_EQ(lines[7], "--------------------------------");
  // Wine's Windows folder has Notepad, one of the built-in tools.
  EXPECT_EQ(lines[8], R"(System "Notepad")");
  // The letter case of the path is up to the machine, so it is ignored.
  EXPECT_TRUE(std::regex_match(lines[9], std::regex(R"(    launch  File \{ path: ".*notepad\.exe", .*)", std::regex::icase)))
      << lines[9];
  EXPECT_EQ(lines[10].substr(0, 12), "    aliases ");

  const std::regex icon_line(R"(    icone   (\d+) bytes -> (.*\\probe\\[0-9a-f]{16}\.png))");
  std::smatch icon;
  // The captures are the size and the path. Both are used below, and they point into lines[11],
  // which has to stay in place meanwhile.
  ASSERT_TRUE(std::regex_match(lines[11], icon, icon_line)) << lines[11];
  // The path in the report is read as UTF-8, not in the narrow encoding of the system.
  std::ifstream file(std::filesystem::u8path(icon[2].str()), std::ios::binary);
  const std::string png((std::istreambuf_iterator<char>(file)), {});
  EXPECT_EQ(std::to_string(png.size()), icon[1].str());
  EXPECT_TRUE(std::holds_alternative<test::DecodedPng>(test::read_png(png)));

  // Counted from the end because the length of the listing is not known: five searches, then the
  // icon test in the last line.
  const std::size_t tail = lines.size() - 6;
  EXPECT_EQ(lines[tail].substr(0, 18), "busca chr         ");
  EXPECT_EQ(lines[tail + 4].substr(0, 18), "busca explor      ");
  const std::regex icon_test(R"(ícones       : (\d+)/20 em \d+ms \((\d+) bytes no total\))");
  std::smatch test_counts;
  ASSERT_TRUE(std::regex_match(lines.back(), test_counts, icon_test)) << lines.back();
  EXPECT_GT(std::stoi(test_counts[1].str()), 0);
}

}  // namespace
}  // namespace tovima::app
