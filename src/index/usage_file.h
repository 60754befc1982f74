// "usage.json" in the data folder and the operations that change the launch statistics.
//
// Every function that takes a Usage& expects the caller to hold the usage mutex of the
// shared state for the whole call, file write included, so two writes never interleave
// and the file never lags behind a later change in memory. load_usage runs once at
// start-up, before the shared state exists.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "model/usage.h"

namespace tovima::index {

// "queries" grows to at most this many keys through launches ...
inline constexpr std::size_t max_usage_queries = 400;
// ... and is cut back to this many when a launch pushes it over.
inline constexpr std::size_t kept_usage_queries = 300;

// The statistics in "usage.json", or empty ones when the file is missing, unreadable or
// invalid in any way. Never writes.
model::Usage load_usage();
model::Usage load_usage_from(const std::filesystem::path& file);

// Decodes the text of a usage file; nothing when it breaks any rule of the format.
std::optional<model::Usage> usage_from_text(std::string_view text);

// The compact file form: {"items":{...},"queries":{...}}, map entries in no set order.
std::string usage_json(const model::Usage& usage);

// Replaces the file through "usage.tmp"; a failure leaves the old file and is ignored.
void write_usage(const model::Usage& usage);
void write_usage_to(const std::filesystem::path& file, const model::Usage& usage);

// Counts one launch of `item_id` at `now_seconds`, and under the folded `last_query`
// unless that folds to nothing, then keeps "queries" within its cap. Does not write.
void count_launch(model::Usage& usage, std::string_view item_id, std::string_view last_query, std::uint64_t now_seconds);

// count_launch at the current time, then write_usage.
void record_launch(model::Usage& usage, std::string_view item_id, std::string_view last_query);
void record_launch_to(const std::filesystem::path& file, model::Usage& usage, std::string_view item_id,
                      std::string_view last_query);

// Drops every statistic of an identifier that is not in `known_ids`, and the queries
// left with no item. Does not write: the indexer writes after it.
void prune_usage(model::Usage& usage, const std::unordered_set<std::string>& known_ids);

// Empties both maps and writes the file.
void clear_usage(model::Usage& usage);
void clear_usage_to(const std::filesystem::path& file, model::Usage& usage);

}  // namespace tovima::index
