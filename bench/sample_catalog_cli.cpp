// sample_catalog: writes a synthetic catalogue for timing rank_cli by hand.
//
//   sample_catalog --items N --catalog FILE [--names FILE] [--usage FILE]
//
// The catalogue is in rank_cli's format (identifier, tab, name, tab before each alias);
// --names writes the names alone, one a line, for comparing with line-oriented tools;
// --usage writes a "usage.json" for the same items.
#include <charconv>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "index/usage_file.h"
#include "sample_catalog.h"

int main(int argc, char** argv) {
  std::size_t items = 0;
  std::string catalog_path, names_path, usage_path;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view flag = argv[i];
    const std::string_view value = argv[i + 1];
    if (flag == "--items") {
      std::from_chars(value.data(), value.data() + value.size(), items);
    } else if (flag == "--catalog") {
      catalog_path = value;
    } else if (flag == "--names") {
      names_path = value;
    } else if (flag == "--usage") {
      usage_path = value;
    } else {
      std::cerr << "sample_catalog: unknown argument " << flag << "\n";
      return 2;
    }
  }
  if (items == 0 || catalog_path.empty()) {
    std::cerr << "usage: sample_catalog --items N --catalog FILE [--names FILE] [--usage FILE]\n";
    return 2;
  }
  const auto entries = tovima::bench::sample_catalog(items);
  std::ofstream catalog(catalog_path, std::ios::binary);
  for (const auto& e : entries) {
    catalog << e.id << '\t' << e.name;
    for (const auto& alias : e.aliases) catalog << '\t' << alias;
    catalog << '\n';
  }
  if (!names_path.empty()) {
    std::ofstream names(names_path, std::ios::binary);
    for (const auto& e : entries) names << e.name << '\n';
  }
  if (!usage_path.empty()) {
    tovima::index::write_usage_to(usage_path, tovima::bench::sample_usage(entries));
  }
  return catalog.good() ? 0 : 1;
}
