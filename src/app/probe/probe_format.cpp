/*
 * Formats the pieces of the probe's report as text. quoted_text is the base: quoted_list,
 * launch_text and, through the list, sample_search_line rely on it, so a stray line break or
 * control character in a name cannot break the layout. The functions keep no state, and their
 * result depends on the arguments alone.
 */
#include "app/probe/probe_format.h"

#include <algorithm>
#include <cstdio>

#include "base/utf8.h"
#include "search/unicode.h"

namespace tovima::app {
namespace {

// Counts code points, not bytes, with next_char moving the position forward: "ação" is 6 bytes but
// counts as 4.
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
        if (!search::is_printable(c)) {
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

// Anything that is not a FileLaunch is taken to be a ShellLaunch. If Launch gained a third
// alternative, this would still compile and std::get would throw at run time; launch_target has
// the same limit.
std::string launch_text(const model::Launch& launch) {
  if (const auto* file = std::get_if<model::FileLaunch>(&launch)) {
    return "File { path: " + quoted_text(file->path) + ", args: " + quoted_text(file->args) +
           ", work_dir: " + quoted_text(file->work_dir) + " }";
  }
  return "Shell { target: " + quoted_text(std::get<model::ShellLaunch>(launch).target) + " }";
}

// Returns a reference into the argument, so the result must not outlive the launch it came from.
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
  // Reached only by a value outside the listed kinds. Having no default case lets the compiler
  // warn when a new kind is not handled.
  return "?";
}

std::string sample_search_line(std::string_view query, std::uint64_t micros,
                               const std::vector<std::string>& names) {
  constexpr std::size_t k_query_width = 12;
  constexpr std::size_t k_micros_width = 6;
  std::string line = "busca ";
  line += query;
  // The min keeps the unsigned subtraction from wrapping: "chr" gets 9 blanks, "gerenc tar" gets
  // 2, and a query of 12 or more characters gets none and is printed whole.
  line.append(k_query_width - std::min(k_query_width, char_count(query)), ' ');
  const std::string number = std::to_string(micros);
  line += ' ';
  // 85 gets 4 blanks and 1234 gets 2; a number over six digits pushes the rest of the line to the
  // right.
  line.append(k_micros_width - std::min(k_micros_width, number.size()), ' ');
  line += number;
  line += "us  ";
  line += quoted_list(names);
  return line;
}

}  // namespace tovima::app
