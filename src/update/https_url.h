// The only addresses the updater talks to: absolute "https://" URLs, split into what the
// HTTP client needs. Plain HTTP, user names in the authority and anything but a host name,
// an IPv4 address or a bracketed IPv6 address are refused, so a release description (or a
// redirect) cannot send the download anywhere but to an HTTPS server.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "update/update_error.h"

namespace tovima::update {

struct HttpsUrl {
  std::string host;            // as written, brackets kept for IPv6
  std::uint16_t port = 443;
  std::string path_and_query;  // starts with "/"; "/" when the URL has no path; no fragment

  std::string text() const;  // the URL written back, port only when not 443
};

base::Result<HttpsUrl> parse_https_url(std::string_view text);

// Where a redirect's Location header leads from `from`: an absolute https URL, a
// scheme-relative "//host/..." (kept on HTTPS) or an absolute path on the same server.
// Anything else, plain HTTP in particular, is an error.
base::Result<HttpsUrl> resolve_redirect(const HttpsUrl& from, std::string_view location);

}  // namespace tovima::update
