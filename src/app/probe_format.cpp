/*
 * Builds the text pieces of the probe's report: quoted strings, lists, launches, source names and
 * search timings. quoted_text is the base of the string output: it decodes UTF-8 one character at
 * a time and escapes what a reader could not see, and quoted_list, launch_text and
 * sample_search_line pass their strings through it. The functions share no state and can be called
 * in any order.
 */
#include "app/probe_format.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>

#include "base/utf8.h"

namespace tovima::app {
namespace {

struct CharRange {
  char32_t first;
  char32_t last;
};

// General categories Cc, Cf, Zs (but the blank), Zl, Zp, Co and Cs from the Unicode 15
// character data: characters that show nothing, or nothing reliable, in a report.
constexpr std::array<CharRange, 29> k_invisible = {{
    {0x0, 0x1F},        {0x7F, 0xA0},       {0xAD, 0xAD},       {0x600, 0x605},
    {0x61C, 0x61C},     {0x6DD, 0x6DD},     {0x70F, 0x70F},     {0x890, 0x891},
    {0x8E2, 0x8E2},     {0x1680, 0x1680},   {0x180E, 0x180E},   {0x2000, 0x200F},
    {0x2028, 0x202F},   {0x205F, 0x2064},   {0x2066, 0x206F},   {0x3000, 0x3000},
    {0xD800, 0xDFFF},   {0xE000, 0xF8FF},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},
    {0x110BD, 0x110BD}, {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3},
    {0x1D173, 0x1D17A}, {0xE0001, 0xE0001}, {0xE0020, 0xE007F}, {0xF0000, 0xFFFFD},
    {0x100000, 0x10FFFD},
}};

// Binary search that needs k_invisible sorted by first and free of overlaps. upper_bound finds the
// first range starting after c, so only the range before it can hold c. For U+00AD that is {0xAD,
// 0xAD}, a match; for 'A' (0x41) it is {0x0, 0x1F}, whose last is too small.
bool is_invisible(char32_t c) {
  const auto after = std::upper_bound(k_invisible.begin(), k_invisible.end(), c,
                                      [](char32_t value, const CharRange& r) { return value < r.first; });
  return after != k_invisible.begin() && c <= std::prev(after)->last;
}

// Counts decoded characters, not bytes: next_char moves `at` forward, so the loop header has no
// step of its own for it.
std::size_t char_count(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) base::next_char(text, at);
  return count;
}

}  // namespace

std::string quoted_text(std::string_view text) {
  std::string out = "\"";
  for (std::size_t at = 0; at < text.size();) {
    const char32_t c = base::next_char(text, at);
    switch (c) {
      case U'\\': out += "\\\\"; break;
      case U'"': out += "\\\""; break;
      case U'\t': out += "\\t"; break;
      case U'\r': out += "\\r"; break;
      case U'\n': out += "\\n"; break;
      case U'\0': out += "\\0"; break;
      default:
        if (is_invisible(c)) {
          char escaped[16];
          std::snprintf(escaped, sizeof escaped, "\\u{%x}", static_cast<unsigned>(c));
          out += escaped;
        } else {
          base::append_utf8(out, c);
        }
    }
  }
  out += '"';
  return out;
}

std::string quoted_list(const std::vector<std::string>& texts) {
  std::string out = "[";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) out += ", ";
    out += quoted_text(texts[i]);
  }
  out += ']';
  return out;
}

std::string launch_text(const model::Launch& launch) {
  if (const auto* file = std::get_if<model::FileLaunch>(&launch)) {
    return "File { path: " + quoted_text(file->path) + ", args: " + quoted_text(file->args) +
           ", work_dir: " + quoted_text(file->work_dir) + " }";
  }
  return "Shell { target: " + quoted_text(std::get<model::ShellLaunch>(launch).target) + " }";
}

// Returns a reference into `launch`, so the result must not outlive it.
const std::string& launch_target(const model::Launch& launch) {
  if (const auto* file = std::get_if<model::FileLaunch>(&launch)) return file->path;
  return std::get<model::ShellLaunch>(launch).target;
}

const char* source_kind_name(model::SourceKind kind) {
  switch (kind) {
    case model::SourceKind::StartMenu: return "StartMenu";
    case model::SourceKind::Store: return "Store";
    case model::SourceKind::AppPaths: return "AppPaths";
    case model::SourceKind::System: return "System";
    case model::SourceKind::SettingsPages: return "SettingsPages";
  }
  // Reached only by a value outside the enumerators above.
  return "?";
}

std::string sample_search_line(std::string_view query, std::uint64_t micros,
                               const std::vector<std::string>& names) {
  constexpr std::size_t k_query_width = 12;
  constexpr std::size_t k_micros_width = 6;
  std::string line = "busca ";
  line += query;
  // Pads by characters so that accented queries line up: "ação" is 6 bytes but 4 characters and
  // gets 8 blanks. The min keeps the unsigned subtraction from wrapping when the query is longer
  // than the column, which then simply gets no padding.
  line.append(k_query_width - std::min(k_query_width, char_count(query)), ' ');
  const std::string number = std::to_string(micros);
  line += ' ';
  line.append(k_micros_width - std::min(k_micros_width, number.size()), ' ');
  line += number;
  line += "us  ";
  line += quoted_list(names);
  return line;
}

}  // namespace tovima::app
