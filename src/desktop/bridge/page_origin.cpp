/*
 * Builds page addresses and recognises them by plain text comparison with the one origin, without
 * parsing the URI. The path is cut out only after that comparison has passed.
 */
#include "desktop/bridge/page_origin.h"

namespace tovima::desktop {

std::string page_url(std::string_view page) {
  std::string url(page_origin);
  if (page.empty() || page.front() != '/') url += '/';
  url += page;
  return url;
}

bool is_page_origin(std::string_view uri) {
  if (uri.substr(0, page_origin.size()) != page_origin) return false;
  if (uri.size() == page_origin.size()) return true;
  // "https://tovima.invalid.example.com" and "https://tovima.invalid@example.com" are not ours.
  const char next = uri[page_origin.size()];
  return next == '/' || next == '?' || next == '#';
}

std::optional<std::string> page_path(std::string_view uri) {
  if (!is_page_origin(uri)) return std::nullopt;
  std::string_view rest = uri.substr(page_origin.size());
  // For example "/index.html?a=1#top" leaves "/index.html"; with neither mark present the whole
  // rest is kept.
  rest = rest.substr(0, rest.find_first_of("?#"));
  if (rest.empty()) return std::string("/");
  return std::string(rest);
}

}  // namespace tovima::desktop
