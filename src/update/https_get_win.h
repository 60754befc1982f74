// GET over HTTPS with WinHTTP, for the update check and the package download.
//
// Certificate checks stay on (WinHTTP's defaults; nothing is ignored), the request is
// always secure, and redirects are followed by hand so that each one is checked: only to
// https addresses (resolve_redirect), at most max_redirects of them. Only a 200 answer is
// read, and reading stops with an error as soon as the body exceeds `max_bytes` (a larger
// Content-Length is refused before reading).
//
// The whole transfer, redirects included, keeps `pace` (transfer_pace.h): every blocking
// WinHTTP step waits at most until the moment the pace fails if no further byte arrives,
// and the pace is told what arrived between steps, so a transfer that keeps its pace is
// never cut, a silent server ends at the pace's limit and a trickling one at its first byte
// after it. Blocking; safe from any thread.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

#include "update/https_url.h"
#include "update/transfer_pace.h"
#include "update/update_error.h"

namespace tovima::update {

inline constexpr int max_redirects = 5;

// Hands the body to `sink` in pieces as it arrives; a sink error ends the transfer with it.
UpdateStatus https_get(const HttpsUrl& url, std::size_t max_bytes, TransferPace pace,
                       const std::function<UpdateStatus(std::string_view)>& sink);

}  // namespace tovima::update
