// The indexer's work items and the counts of one index run.
//
// Requests travel over an unbounded channel to the one indexer thread ("tovima-indexer").
// A request owns its optional reply sender: dropping the request unanswered closes the
// reply channel, which the waiter sees as "no reply" at once.
#pragma once

#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "base/channel.h"
#include "base/oneshot.h"

namespace tovima::index {

// The counts of the last index run. The five source counts are the raw lengths of the
// kept lists (sources switched off included); only `total` reflects the switches.
struct IndexStats {
  std::uint64_t total = 0;
  std::uint64_t start_menu = 0;
  std::uint64_t store = 0;
  std::uint64_t app_paths = 0;
  std::uint64_t system = 0;
  std::uint64_t settings_pages = 0;
  std::uint64_t elapsed_ms = 0;

  friend bool operator==(const IndexStats&, const IndexStats&) = default;
};

// The counts as the pages get them, keys in field order: written compactly,
// {"total":212,"start_menu":140,...,"elapsed_ms":840}. The payload of "tovima://reindexed"
// and the reply of "index_stats" and "reindex".
nlohmann::ordered_json index_stats_value(const IndexStats& stats);

// Numbered in the order listed; the numbers never leave the process.
enum class IndexRequestKind : std::uint8_t {
  FullScan = 0,           // all five sources; the setup hook and the daily thread
  StartMenuScan = 1,      // the Start Menu list only; the watch thread
  ClearIconsAndScan = 2,  // clear_icons, then as FullScan; tray "reindex" and the command
  Remerge = 3,            // no scan, merge the kept lists again; source switches, icon clearing
};

using IndexReply = base::OneshotSender<IndexStats>;

struct IndexRequest {
  IndexRequestKind kind = IndexRequestKind::FullScan;
  std::optional<IndexReply> reply;  // only FullScan and ClearIconsAndScan carry one

  static IndexRequest full_scan(std::optional<IndexReply> reply = std::nullopt) {
    return {IndexRequestKind::FullScan, std::move(reply)};
  }
  static IndexRequest start_menu_scan() { return {IndexRequestKind::StartMenuScan, std::nullopt}; }
  static IndexRequest clear_icons_and_scan(std::optional<IndexReply> reply = std::nullopt) {
    return {IndexRequestKind::ClearIconsAndScan, std::move(reply)};
  }
  static IndexRequest remerge() { return {IndexRequestKind::Remerge, std::nullopt}; }
};

using IndexRequestSender = base::Sender<IndexRequest>;
using IndexRequestReceiver = base::Receiver<IndexRequest>;

}  // namespace tovima::index
