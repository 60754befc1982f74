/*
 * Turns text into an HttpsUrl or an error, and an HttpsUrl back into text. Both public parsers
 * meet in parse_authority_and_path: parse_https_url strips the scheme first, while
 * resolve_redirect strips a leading "//", handles a path on the same server itself, and passes the
 * rest to parse_https_url. No state is shared, and a URL is returned only after all its parts have
 * passed their checks.
 */
#include "update/https_url.h"

#include <algorithm>

#include "base/ascii.h"

namespace tovima::update {
namespace {

constexpr std::string_view https_scheme = "https://";
constexpr std::size_t max_url_length = 4096;

bool is_host_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool is_ipv6_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
}

// Printable ASCII without blanks: what may stand in a path or query as sent on the wire.
bool is_path_char(char c) { return c > ' ' && c < 0x7f; }

// Quotes at most the first 200 bytes, so an overlong address does not flood the message.
base::Failure<std::string> bad_url(std::string_view text, std::string_view why) {
  return base::fail("invalid update address \"" + std::string(text.substr(0, 200)) + "\": " + std::string(why));
}

// "host[:port]" followed by the path; `rest` starts right after "//".
base::Result<HttpsUrl> parse_authority_and_path(std::string_view original, std::string_view rest) {
  // With no delimiter, find_first_of gives npos and min turns it into the full length.
  // "example.com:8443/a?b#c" splits into "example.com:8443" and, once the fragment is dropped,
  // "/a?b".
  const std::size_t authority_end = std::min(rest.find_first_of("/?#"), rest.size());
  const std::string_view authority = rest.substr(0, authority_end);
  std::string_view path = rest.substr(authority_end);
  if (const std::size_t hash = path.find('#'); hash != std::string_view::npos) path = path.substr(0, hash);
  if (authority.find('@') != std::string_view::npos) return bad_url(original, "user information is not allowed");

  HttpsUrl url;
  std::string_view host = authority;
  std::string_view port;
  if (!host.empty() && host.front() == '[') {
    const std::size_t close = host.find(']');
    if (close == std::string_view::npos) return bad_url(original, "unclosed IPv6 address");
    const std::string_view inside = host.substr(1, close - 1);
    if (inside.empty() || !std::all_of(inside.begin(), inside.end(), is_ipv6_char)) {
      return bad_url(original, "invalid IPv6 address");
    }
    const std::string_view after = host.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') return bad_url(original, "invalid host");
      port = after.substr(1);
      if (port.empty()) return bad_url(original, "empty port");
    }
    host = host.substr(0, close + 1);
  } else {
    // An unbracketed "::1" splits at its first colon, leaves an empty host and is refused below.
    if (const std::size_t colon = host.find(':'); colon != std::string_view::npos) {
      port = host.substr(colon + 1);
      host = host.substr(0, colon);
      if (port.empty()) return bad_url(original, "empty port");
    }
    if (host.empty()) return bad_url(original, "no host");
    if (!std::all_of(host.begin(), host.end(), is_host_char) || host.front() == '.' || host.front() == '-') {
      return bad_url(original, "invalid host");
    }
  }
  if (!port.empty()) {
    // Five digits at most keep std::stoul from overflowing; 99999 passes here and fails the range
    // check below.
    if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return bad_url(original, "invalid port");
    }
    const unsigned long number = std::stoul(std::string(port));
    if (number == 0 || number > 65535) return bad_url(original, "invalid port");
    url.port = static_cast<std::uint16_t>(number);
  }
  if (!std::all_of(path.begin(), path.end(), is_path_char)) {
    return bad_url(original, "blanks or non-ASCII characters in the path");
  }
  url.host = base::ascii_lower(host);
  if (path.empty() || path.front() == '?') {
    url.path_and_query = "/" + std::string(path);
  } else {
    url.path_and_query = std::string(path);
  }
  return url;
}

}  // namespace

std::string HttpsUrl::text() const {
  std::string out = std::string(https_scheme) + host;
  if (port != 443) out += ":" + std::to_string(port);
  return out + path_and_query;
}

base::Result<HttpsUrl> parse_https_url(std::string_view text) {
  if (text.size() > max_url_length) return bad_url(text, "too long");
  if (text.size() < https_scheme.size() ||
      !base::equals_ignoring_ascii_case(text.substr(0, https_scheme.size()), https_scheme)) {
    return bad_url(text, "only https addresses are allowed");
  }
  return parse_authority_and_path(text, text.substr(https_scheme.size()));
}

base::Result<HttpsUrl> resolve_redirect(const HttpsUrl& from, std::string_view location) {
  if (location.size() > max_url_length) return bad_url(location, "too long");
  // Must come before the test for a single "/", or "//other.example/x" would be taken for a path
  // on the old server.
  if (location.substr(0, 2) == "//") return parse_authority_and_path(location, location.substr(2));
  if (!location.empty() && location.front() == '/') {
    // This branch bypasses parse_authority_and_path, so it has to check the path characters
    // itself.
    if (!std::all_of(location.begin(), location.end(), is_path_char)) {
      return bad_url(location, "blanks or non-ASCII characters in the path");
    }
    // Copying keeps host and port: from port 8443, "/b#c" leads to "/b" on port 8443.
    HttpsUrl next = from;
    next.path_and_query = std::string(location.substr(0, location.find('#')));
    return next;
  }
  // A relative "next.html" or an empty location has no https scheme and fails there.
  return parse_https_url(location);
}

}  // namespace tovima::update
