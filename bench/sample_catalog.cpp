/*
 * Builds made-up catalogue entries and matching usage statistics from fixed-seed random
 * generators, so that timings can be compared between runs. The word lists are raw material for
 * names and aliases: the position of an entry chooses which kind of name it gets, and random draws
 * choose the words. The usage is then derived from entries passed in by the caller, so its
 * identifiers and queries refer to items that exist in that catalogue.
 */
#include "sample_catalog.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "search/fold.h"

namespace tovima::bench {
namespace {

// Draws index these lists modulo their size, so adding, removing or reordering elements changes
// the generated names even with the same seed.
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
// The leading space belongs to the suffix, because the name is joined without a separator here.
constexpr std::array suffixes = {
    "", "", "", "", " (x64)", " Uninstall", " Help", " Documentation", " Release Notes",
    " Readme", " Tools", " Settings", " 2.4.1", " Beta", " Portable",
};
constexpr std::array settings_pages = {
    "Configurações de Bluetooth", "Configurações de Rede e Internet", "Personalização",
    "Gerenciador de Tarefas", "Opções de Energia", "Atualização e Segurança",
    "Privacidade da Câmera", "Área de Transferência", "Notificações e Ações", "Contas de Email",
};
constexpr std::array other_scripts = {
    "Диспетчер задач", "Панель управления", "Блокнот", "Πίνακας Ελέγχου", "Σημειωματάριο",
    "メモ帳", "電卓", "コントロール パネル", "Überwachung", "Éditeur de Registre",
};
constexpr std::array aliases = {
    "bluetooth", "wifi", "network", "task manager", "taskmgr", "power", "update", "camera",
    "clipboard", "notifications", "email", "display", "sound", "control panel",
};

}  // namespace

// The count only ends the loop and never affects a draw, so a smaller catalogue equals the start
// of a larger one.
std::vector<model::Entry> sample_catalog(std::size_t count) {
  std::mt19937 rng(12345);
  const auto pick = [&rng](const auto& list) { return std::string(list[rng() % list.size()]); };
  std::vector<model::Entry> entries;
  entries.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    model::Entry e;
    // The step keeps identifiers distinct: entry 1 gets the base plus 7919, entry 2 the base plus
    // 15838.
    e.id = std::to_string(0x1000000000000000ULL + i * 7919);
    if (i % 10 == 0) {
      e.name = pick(settings_pages);
      const std::size_t n = 1 + rng() % 3;
      // Draws are independent, so an entry can hold the same alias twice.
      for (std::size_t k = 0; k < n; ++k) e.aliases.push_back(pick(aliases));
    } else if (i % 10 == 5) {
      e.name = pick(other_scripts);
      if (rng() % 2 == 0) e.aliases.push_back(pick(aliases));
    } else {
      // Three in four names, on average, start with a vendor.
      e.name = (rng() % 4 == 0 ? "" : pick(vendors) + " ") + pick(products) + pick(suffixes);
      if (rng() % 20 == 0) e.aliases.push_back(pick(aliases));
    }
    entries.push_back(std::move(e));
  }
  return entries;
}

model::Usage sample_usage(const std::vector<model::Entry>& entries) {
  std::mt19937 rng(777);
  model::Usage usage;
  // Without entries, the modulo by the size below would divide by zero.
  if (entries.empty()) return usage;
  for (std::size_t i = 0; i < entries.size(); i += 3) {
    // Counts run from 1 to 40, and times end at 1,700,000,000, the clock search_bench.cpp passes,
    // so no launch lies in its future.
    usage.items[entries[i].id] = {1 + static_cast<std::uint32_t>(rng() % 40),
                                  1'700'000'000 - rng() % 10'000'000};
  }
  // The cap of 5000 tries ends the loop when a small catalogue cannot supply 350 different
  // prefixes.
  for (std::size_t q = 0; usage.queries.size() < 350 && q < 5000; ++q) {
    const model::Entry& e = entries[rng() % entries.size()];
    const std::u32string folded = search::normalize_text(e.name);
    if (folded.empty()) continue;
    // The prefix has 1 to 6 characters, or fewer for a shorter name, and is cut from UTF-32 text
    // so that no multi-byte character is split.
    const std::size_t len = 1 + rng() % std::min<std::size_t>(6, folded.size());
    auto& counts = usage.queries[search::chars_to_string(folded.substr(0, len))];
    // A repeated prefix adds to the counts already stored, so one query can favour several items.
    counts[e.id] += 1 + static_cast<std::uint32_t>(rng() % 5);
  }
  return usage;
}

}  // namespace tovima::bench
