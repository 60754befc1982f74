// The one origin our pages are served under. Every request to it is answered from the
// embedded asset table; requests anywhere else are refused and navigations away from it
// are cancelled. The ".invalid" top-level domain can never resolve (RFC 6761), so should an
// interception ever be missed, the request fails instead of reaching the network.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tovima::desktop {

inline constexpr std::string_view page_origin = "https://tovima.invalid";

// The address of a page of ours, e.g. page_url("index.html") or page_url("/index.html").
std::string page_url(std::string_view page);

// True when `uri` is a URI of our origin: exactly the origin, followed by nothing, a path,
// a query or a fragment. Browsers hand us URIs normalised (lower-case host, default port
// dropped), and anything written differently counts as foreign.
bool is_page_origin(std::string_view uri);

// The path of a URI of our origin, without query and fragment ("/" for the bare origin);
// nothing for any other URI.
std::optional<std::string> page_path(std::string_view uri);

}  // namespace tovima::desktop
