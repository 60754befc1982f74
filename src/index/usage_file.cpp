#include "index/usage_file.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/clock.h"
#include "base/data_dir.h"
#include "base/file_io.h"
#include "base/strict_json.h"
#include "search/fold.h"

namespace tovima::index {
namespace {

using base::JsonMember;
using base::JsonValue;
using Kind = JsonValue::Kind;

constexpr std::uint32_t max_count = std::numeric_limits<std::uint32_t>::max();

std::optional<std::uint32_t> read_count(const JsonValue& value) {
  const std::optional<std::uint64_t> number = base::json_unsigned(value);
  if (!number || *number > max_count) return std::nullopt;
  return static_cast<std::uint32_t>(*number);
}

// {"count": n, "last": t} with both keys required and neither repeated, other keys
// skipped; or [n, t].
std::optional<model::ItemStat> read_item(const JsonValue& value) {
  std::optional<std::uint32_t> count;
  std::optional<std::uint64_t> last;
  if (value.is(Kind::Array)) {
    if (value.elements.size() != 2) return std::nullopt;
    count = read_count(value.elements[0]);
    last = base::json_unsigned(value.elements[1]);
  } else if (value.is(Kind::Object)) {
    bool seen_count = false;
    bool seen_last = false;
    for (const JsonMember& member : value.members) {
      if (member.key == "count") {
        if (seen_count) return std::nullopt;
        seen_count = true;
        if (!(count = read_count(member.value))) return std::nullopt;
      } else if (member.key == "last") {
        if (seen_last) return std::nullopt;
        seen_last = true;
        if (!(last = base::json_unsigned(member.value))) return std::nullopt;
      }
    }
  }
  if (!count || !last) return std::nullopt;
  return model::ItemStat{*count, *last};
}

// Identifier -> stat; a repeated identifier keeps its later value.
bool read_items(const JsonValue& value, std::unordered_map<std::string, model::ItemStat>& out) {
  if (!value.is(Kind::Object)) return false;
  for (const JsonMember& member : value.members) {
    const std::optional<model::ItemStat> stat = read_item(member.value);
    if (!stat) return false;
    out.insert_or_assign(member.key, *stat);
  }
  return true;
}

bool read_query_counts(const JsonValue& value, model::QueryCounts& out) {
  if (!value.is(Kind::Object)) return false;
  for (const JsonMember& member : value.members) {
    const std::optional<std::uint32_t> count = read_count(member.value);
    if (!count) return false;
    out.insert_or_assign(member.key, *count);
  }
  return true;
}

// Query -> counts; a repeated query keeps its later map as a whole.
bool read_queries(const JsonValue& value, std::unordered_map<std::string, model::QueryCounts>& out) {
  if (!value.is(Kind::Object)) return false;
  for (const JsonMember& member : value.members) {
    model::QueryCounts counts;
    if (!read_query_counts(member.value, counts)) return false;
    out.insert_or_assign(member.key, std::move(counts));
  }
  return true;
}

std::optional<model::Usage> decode_usage(const JsonValue& root) {
  const JsonValue* items = nullptr;
  const JsonValue* queries = nullptr;
  if (root.is(Kind::Array)) {
    if (root.elements.size() != 2) return std::nullopt;
    items = &root.elements[0];
    queries = &root.elements[1];
  } else if (root.is(Kind::Object)) {
    for (const JsonMember& member : root.members) {
      const JsonValue** slot = member.key == "items" ? &items : member.key == "queries" ? &queries : nullptr;
      if (slot == nullptr) continue;
      if (*slot != nullptr) return std::nullopt;
      *slot = &member.value;
    }
  }
  if (items == nullptr || queries == nullptr) return std::nullopt;
  model::Usage usage;
  if (!read_items(*items, usage.items) || !read_queries(*queries, usage.queries)) return std::nullopt;
  return usage;
}

// Keeps the kept_usage_queries queries with the highest totals. The stable sort over the
// map's own order decides among equal totals, so which of those go is arbitrary.
void trim_queries(std::unordered_map<std::string, model::QueryCounts>& queries) {
  using Ranked = std::pair<std::unordered_map<std::string, model::QueryCounts>::iterator, std::uint32_t>;
  std::vector<Ranked> totals;
  totals.reserve(queries.size());
  for (auto it = queries.begin(); it != queries.end(); ++it) {
    std::uint32_t total = 0;
    for (const auto& [id, count] : it->second) total += count;  // wraps, as a 32-bit sum
    totals.emplace_back(it, total);
  }
  std::stable_sort(totals.begin(), totals.end(),
                   [](const Ranked& a, const Ranked& b) { return a.second < b.second; });
  const std::size_t remove = totals.size() - kept_usage_queries;
  for (std::size_t i = 0; i < remove; ++i) queries.erase(totals[i].first);
}

// Adds a member whose key is known to be new (the keys come from a map). ordered_json's
// own insertion first searches the members one by one, which would make writing the
// record quadratic in its size while the usage mutex, and with it the search, waits.
void append_member(nlohmann::ordered_json& object, const std::string& key, nlohmann::ordered_json value) {
  object.get_ref<nlohmann::ordered_json::object_t&>().emplace_back(key, std::move(value));
}

std::filesystem::path usage_path() { return base::data_dir() / "usage.json"; }

}  // namespace

model::Usage load_usage() { return load_usage_from(usage_path()); }

model::Usage load_usage_from(const std::filesystem::path& file) {
  const std::optional<std::string> bytes = base::read_file(file);
  if (!bytes) return model::Usage{};
  try {
    std::optional<model::Usage> usage = usage_from_text(*bytes);
    return usage ? std::move(*usage) : model::Usage{};
  } catch (const std::exception&) {
    // Out of memory while decoding: as good as unreadable.
    return model::Usage{};
  }
}

std::optional<model::Usage> usage_from_text(std::string_view text) {
  const base::Result<JsonValue> parsed = base::parse_strict_json(text);
  if (!parsed) return std::nullopt;
  return decode_usage(parsed.value());
}

std::string usage_json(const model::Usage& usage) {
  nlohmann::ordered_json items = nlohmann::ordered_json::object();
  items.get_ref<nlohmann::ordered_json::object_t&>().reserve(usage.items.size());
  for (const auto& [id, stat] : usage.items) {
    nlohmann::ordered_json entry = nlohmann::ordered_json::object();
    entry["count"] = stat.count;
    entry["last"] = stat.last;
    append_member(items, id, std::move(entry));
  }
  nlohmann::ordered_json queries = nlohmann::ordered_json::object();
  queries.get_ref<nlohmann::ordered_json::object_t&>().reserve(usage.queries.size());
  for (const auto& [query, counts] : usage.queries) {
    nlohmann::ordered_json per_item = nlohmann::ordered_json::object();
    for (const auto& [id, count] : counts) append_member(per_item, id, count);
    append_member(queries, query, std::move(per_item));
  }
  nlohmann::ordered_json document = nlohmann::ordered_json::object();
  document["items"] = std::move(items);
  document["queries"] = std::move(queries);
  // Identifiers come from file names and are valid UTF-8; `replace` only keeps a stray
  // invalid byte from turning a write into an exception.
  return document.dump(-1, ' ', /*ensure_ascii=*/false, nlohmann::ordered_json::error_handler_t::replace);
}

void write_usage(const model::Usage& usage) { write_usage_to(usage_path(), usage); }

void write_usage_to(const std::filesystem::path& file, const model::Usage& usage) {
  // A failure keeps the previous file; the next write tries again.
  (void)base::replace_file(file, usage_json(usage));
}

void count_launch(model::Usage& usage, std::string_view item_id, std::string_view last_query, std::uint64_t now_seconds) {
  model::ItemStat& stat = usage.items[std::string(item_id)];
  if (stat.count < max_count) ++stat.count;
  stat.last = now_seconds;

  std::string query = search::chars_to_string(search::normalize_text(last_query));
  if (query.empty()) return;
  std::uint32_t& count = usage.queries[std::move(query)][std::string(item_id)];
  if (count < max_count) ++count;
  if (usage.queries.size() > max_usage_queries) trim_queries(usage.queries);
}

void record_launch(model::Usage& usage, std::string_view item_id, std::string_view last_query) {
  record_launch_to(usage_path(), usage, item_id, last_query);
}

void record_launch_to(const std::filesystem::path& file, model::Usage& usage, std::string_view item_id,
                      std::string_view last_query) {
  count_launch(usage, item_id, last_query, base::unix_seconds_now());
  write_usage_to(file, usage);
}

void prune_usage(model::Usage& usage, const std::unordered_set<std::string>& known_ids) {
  const auto unknown = [&](const auto& entry) { return known_ids.find(entry.first) == known_ids.end(); };
  std::erase_if(usage.items, unknown);
  for (auto& [query, counts] : usage.queries) std::erase_if(counts, unknown);
  std::erase_if(usage.queries, [](const auto& entry) { return entry.second.empty(); });
}

void clear_usage(model::Usage& usage) { clear_usage_to(usage_path(), usage); }

void clear_usage_to(const std::filesystem::path& file, model::Usage& usage) {
  usage.items.clear();
  usage.queries.clear();
  write_usage_to(file, usage);
}

}  // namespace tovima::index
